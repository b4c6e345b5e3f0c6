#pragma once
// "DETALLADO DE FACTURAS DE COMPRAS": the editor of one purchase invoice, its
// header (number, supplier's invoice number, date, expense type, quarter,
// reverse-charge flag), its supplier and its amount lines with their totals.
// Each line is written when it is accepted and deleted at once; a new
// invoice's header is written with its first line (or on closing, once a
// supplier is chosen) and from then on as the user changes it. Writes go to
// the invoice that was opened and to no other that took its number since. The purchase list opens it on a new invoice,
// whose number it has just reserved, or on the current one.

#include "masterfiles/frmbuscarcliente.h"
#include "purchases/compras.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class FrmListadoFC;
class FrmPadre;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;
class QToolButton;

namespace db {
class Connection;
}
namespace ui {
class PopupCalendar;
}

class FrmFactComp : public QWidget, public ReceptorParte {
    Q_OBJECT
public:
    FrmFactComp(FrmPadre &padre, FrmListadoFC &lista);
    ~FrmFactComp() override;

    // Shows the editor on the new invoice `numero` (held by the list): today's
    // date and quarter, no supplier.
    static FrmFactComp *Nuevo(FrmPadre &padre, FrmListadoFC &lista, qint64 numero);
    // Shows the editor on the stored invoice `numero` with its supplier;
    // nullptr (with a message) when it cannot be read.
    static FrmFactComp *Abrir(FrmPadre &padre, FrmListadoFC &lista, qint64 numero);

    // True once the invoice has a supplier or was stored: closing then
    // writes the header.
    bool ValidoParaModificar = false;

    // The supplier picked in the supplier search (or the stored one).
    void Proveedor_FactCompras(const ProveedorFactura &proveedor) override;

    void CmdBuscarCliente_Click();
    void CmdNuevo_Click();
    void CmdModificar_Click();
    void CmdBorrar_Click();
    // "Actualizar": lines and totals read again; the header as typed.
    void Command2_Click();
    void CmdCalcularCantidades_Click();
    void Command3_Click();

    // 0 number, 1 supplier code (hidden), 2 date; the line: 3 base, 5 VAT %,
    // 10 VAT amount, 4 withholding %, 9 its amount, 11 surcharge %, 6 its
    // amount; the totals: 14 base, 13 VAT, 12 withholding, 15 surcharge,
    // 7 invoice total. There is no box 8.
    QList<QLineEdit *> TxtFinal;
    // 0: the supplier's own invoice number.
    QList<QLineEdit *> TxtDet;
    QComboBox *CmbTipo = nullptr;
    QComboBox *CmbTrimestre = nullptr;
    QCheckBox *ChkSujetoPasivo = nullptr;
    // 0 code, 1 name, 2 NIF, 3 address, 4 postcode, 5 town (1 to 5 shown),
    // 6 account, 7 surcharge flag "1"/"0", 8 expense account (hidden).
    QList<QLineEdit *> TxtCliente;
    QCheckBox *ChkRE = nullptr;
    QToolButton *CmdBuscarCliente = nullptr;
    QTableView *DTA_Articulos = nullptr;
    QStandardItemModel *ADO_Articulos = nullptr;
    QPushButton *CmdNuevo = nullptr;
    QPushButton *CmdModificar = nullptr;
    QPushButton *CmdBorrar = nullptr;
    QPushButton *Command2 = nullptr;
    QToolButton *CmdCalcularCantidades = nullptr;
    QToolButton *Command3 = nullptr;
    QToolButton *CmdCerrar = nullptr;
    ui::PopupCalendar *Calendario = nullptr;
    QTimer *Timer1 = nullptr;
    QLabel *LblAyuda = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Edicion { Reposo, Insertando, Modificando };

    void Calendario_Click(const QDate &dia);
    // The percentage box `porcentaje` released a key.
    void TxtFinal_KeyUp(int indice);
    // One pair: percentage box and amount box; then the empty base and
    // amount boxes become "0".
    void calcularPar(int porcentaje, int importe);
    void leerLineas(std::optional<qint32> actual = std::nullopt);
    void leerTotales();
    void mostrarLinea();
    std::optional<qint32> idActual() const;
    // Writes the line in the boxes (new or current); false, with a message,
    // when it is refused (nothing is then written).
    bool escribirLinea();
    // The header as the boxes hold it; false when the date is not one (with
    // a message when `avisar`).
    bool cabeceraTecleada(Compras::Cabecera *cabecera, bool avisar) const;
    // Once the invoice is stored, a change of its header is stored at once.
    void grabarCabecera();
    void fijarEdicion(Edicion edicion);

    FrmPadre &padre_;
    QPointer<FrmListadoFC> lista_;
    std::unique_ptr<db::Connection> conexion_;
    qint64 numero_ = 0;
    // The header as last stored or read; empty while the invoice is new.
    std::optional<Compras::Cabecera> guardada_;
    // The invoice opened is gone (or another took its number): the user was
    // told, and nothing more is written.
    bool perdida_ = false;
    bool grabando_ = false;
    bool retenido_ = false;  // the number is held by this editor
    Edicion edicion_ = Edicion::Reposo;
    // A surcharge typed into the current line outside adding and modifying.
    bool recargoPendiente_ = false;
    bool calendarioDeFecha_ = false;
    bool mostrando_ = false;
    int filaAnterior_ = -1;
};
