#pragma once
// The editor of one sales document: its header (number, date, customer,
// payment form, observations), its lines and its totals. Lines are written
// one by one as the user accepts or deletes them (frmagregar_lineas.cpp);
// the serial numbers of the current invoice line show beside them. The list opens it on a new
// document, whose number it has just reserved, or on the selected one. A new
// header is stored with the document's first line (or on closing, once a
// customer is chosen) and from then on as the user changes it; the number is
// let go on closing, and the list takes over again.

#include "masterfiles/frmbuscarcliente.h"
#include "masterfiles/receptores.h"
#include "sales/lineas.h"
#include "sales/cabeceras.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace ui {
class PopupCalendar;
}
#include <optional>

class FrmPadre;
class FrmPrincipal;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QSqlQueryModel;
class QStringListModel;
class QTableView;
class QTimer;
class QToolButton;

class FrmAgregar : public QWidget, public ReceptorParte, public ReceptorArticulo {
    Q_OBJECT
public:
    FrmAgregar(FrmPadre &padre, FrmPrincipal &lista, const Documentos::TipoDocumento &tipo);

    // Shows the editor on the new document `numero` (reserved by the list).
    static FrmAgregar *Nuevo(FrmPadre &padre, FrmPrincipal &lista, const Documentos::TipoDocumento &tipo,
                             qint64 numero);
    // Shows the editor on the stored document `numero`; nullptr (with a
    // message) when it cannot be read.
    static FrmAgregar *Abrir(FrmPadre &padre, FrmPrincipal &lista, const Documentos::TipoDocumento &tipo,
                             qint64 numero);

    // True once the document has a customer: closing then stores the header.
    bool ValidoParaModificar = false;

    // Fills the customer boxes and the header's customer from the customer
    // whose code the header holds (TxtFinal 1).
    void Agregar_Datos_Cliente();
    // The customer picked in the customer search.
    void Cliente_Facturas(const ClienteFactura &cliente) override;

    void CmdBuscarCliente_Click();
    void Command7_Click();

    // A new line in the line frame, "INSERTAR LINEA" (also the article
    // search's hand-back).
    void Command1_Click();
    // The lines of the number box read again, the first current, and the
    // totals of document `Codigo`.
    void Actualizar_Datos2(const QString &Codigo);
    // The article picked in the article search ("Facturas") or found by the
    // typed reference ("FacturasAuto").
    void Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo) override;
    void Command2_Click();  // modify the current line
    void Command3_Click();  // delete it
    void Command4_Click();  // a new line from the article search
    void Command5_Click();  // serial numbers of the current invoice line
    void Command8_Click();  // the VAT divided out of the typed price
    void Command9_Click();  // the pending line discarded
    void AceptarArticuloManual_Click();
    void CmdBajarLinea_Click();
    void CmdSubirLinea_Click();

    // 0 number, 1 customer code (hidden), 2 date, 3 to 7 the totals: base,
    // VAT, withholding, surcharge, total.
    QList<QLineEdit *> TxtFinal;
    // Box 8 of the same row: the observations.
    QPlainTextEdit *TxtFinal8 = nullptr;
    QComboBox *CmbFormaPago = nullptr;
    QComboBox *CmbTipo = nullptr;
    // 0 code (hidden), 1 name, 2 tax number, 3 address, 4 postcode, 5 town,
    // 6 account, 7 surcharge flag "1"/"0" (hidden).
    QList<QLineEdit *> TxtCliente;
    QCheckBox *ChkRE = nullptr;
    QLabel *Label7 = nullptr;
    QToolButton *CmdBuscarCliente = nullptr;
    QToolButton *Command1 = nullptr;
    QToolButton *Command4 = nullptr;
    QToolButton *Command2 = nullptr;
    QToolButton *Command3 = nullptr;
    QToolButton *Command5 = nullptr;
    QToolButton *CmdBajarLinea = nullptr;
    QToolButton *CmdSubirLinea = nullptr;
    QToolButton *CmdCerrar = nullptr;
    QToolButton *Command7 = nullptr;
    ui::PopupCalendar *Calendario = nullptr;

    // The line frame: 0 document number, 1 reference, 2 concept, 3 units,
    // 4 price, 5 withholding %, 6 VAT %, 7 surcharge %, 8 guarantee (0
    // hidden); the line's NLINEA and ID, hidden.
    QGroupBox *FraInsertar = nullptr;
    QLabel *LblTitulo2 = nullptr;
    QList<QLineEdit *> TxtArticulo;
    QLineEdit *TxtNlinea = nullptr;
    QLineEdit *TxtUltimo_Art_Ins = nullptr;
    QToolButton *Command8 = nullptr;
    QToolButton *AceptarArticuloManual = nullptr;
    QToolButton *Command9 = nullptr;
    // The lines (current row: the current line) and the serial numbers of
    // the current invoice line.
    QSqlQueryModel *ADO_Facturas = nullptr;
    QTableView *DTA_Articulos = nullptr;
    QStringListModel *ADO_NSerie = nullptr;
    QTableView *DTA_NSerie = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Stores the header (when it has a customer), lets the number go and
    // hands back to the list. A header the data base refuses keeps the
    // editor open.
    void closeEvent(QCloseEvent *event) override;

private:
    void mostrarTotales(const std::optional<Documentos::Totales> &totales);
    void Calendario_Click(const QDate &dia);
    // Gathers the header from the boxes; false when the date is not one
    // (with a message when `avisar`).
    bool cabecera(Documentos::Cabecera *cabecera, bool avisar = true) const;
    // Once the header is stored, each change of it is stored at once (a
    // date that is not one waits for the closing, which refuses it).
    void grabarCabecera();
    int twips(int valor) const;

    // The line frame and the line grid, laid out by the constructor.
    QWidget *construirLineas();
    QWidget *construirSeries();
    void leerLineas();
    // The current line into the boxes (emptied without one).
    void mostrarLinea();
    void irALinea(int fila);
    std::optional<qint32> idActual() const;
    void Desbloquear_Campos_Linea();
    void Bloquear_Campos_Linea();
    // The pending line given up: frame hidden, boxes locked, buttons back.
    void terminarEdicion();
    // The pending line written after the accept's checks; false when they
    // failed (nothing written, the line stays in entry).
    bool aceptarLinea();
    void moverLinea(Lineas::Direccion direccion);
    void mostrarRecargo(bool visible);
    void buscarReferencia();
    void Cargar_Numeros_Serie();

    enum class Edicion { Reposo, Insertando, Modificando };
    Edicion edicion_ = Edicion::Reposo;
    QLabel *captionRecargo_ = nullptr;
    bool recargo_ = false;
    QWidget *series_ = nullptr;

    FrmPadre &padre_;
    QPointer<FrmPrincipal> lista_;
    const Documentos::TipoDocumento &tipo_;
    std::optional<db::Connection> conexion_;
    qint64 numero_ = 0;
    // Length of the observations as stored when the document was opened: a
    // longer stored text is shown whole, and typing may not lengthen it.
    int largoObservaciones_ = 0;
    // The header is in the data base: stored with the first line, or read.
    bool guardada_ = false;
    bool grabando_ = false;
};
