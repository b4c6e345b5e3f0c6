#pragma once
// The editor of one sales document: its header (number, date, customer,
// payment form, observations) and its totals. The list opens it on a new
// document, whose number it has just reserved, or on the selected one. The
// header is stored when the editor closes, once a customer is chosen; the
// number is let go after that, and the list takes over again.

#include "masterfiles/frmbuscarcliente.h"
#include "sales/cabeceras.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class FrmPadre;
class FrmPrincipal;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QToolButton;

class FrmAgregar : public QWidget, public ReceptorParte {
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
    QCalendarWidget *Calendario = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    // Stores the header (when it has a customer), lets the number go and
    // hands back to the list. A header the data base refuses keeps the
    // editor open.
    void closeEvent(QCloseEvent *event) override;

private:
    void mostrarTotales(const std::optional<Documentos::Totales> &totales);
    void Timer1_Timer();
    void Calendario_Click();
    // Gathers the header from the boxes; false (with a message) when the
    // date is not one.
    bool cabecera(Documentos::Cabecera *cabecera) const;
    int twips(int valor) const;

    FrmPadre &padre_;
    QPointer<FrmPrincipal> lista_;
    const Documentos::TipoDocumento &tipo_;
    std::optional<db::Connection> conexion_;
    qint64 numero_ = 0;
};
