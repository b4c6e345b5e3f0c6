#pragma once
// "Busqueda de un Cliente": the one window through which other windows pick a
// customer (T_CLIENTES) or a supplier (T_PROVEEDORES). It lists the table by
// name, narrows the list while the user types, and hands the accepted row to
// the window that asked for it, then unloads.
//
// The asking window sets `Tabla` and `Llamado`, names the window that
// receives the party with setReceptor(), and shows the dialog as a child
// window of the main window. It does not wait: the dialog is not modal.
// The hand-back may also run without the dialog ever being shown: the asking
// window replaces the list's rows with Fuente_Datos() and calls
// DTA_Cliente_DblClick().
//
// The list is read a page at a time by name and code, on the table's name
// index, and the search runs when the user pauses typing.

#include "platform/ui/listwindow.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <optional>
#include <type_traits>

class FrmPadre;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

// What the dialog hands back. The table (in upper case) and the tag select one
// hand-back; each receiving window overrides the ones of its own tags and the
// others do nothing. A receiver applies each value on its own: a value it
// cannot apply is skipped and the rest still go in.
class ReceptorParte {
public:
    virtual ~ReceptorParte() = default;

    // "Facturas" with customers (sales document editor). Boxes 0 to 6 of the
    // chosen customer: code, name, tax id, address, postcode, town, account.
    // The receiver copies them to its TxtCliente 0 to 6, writes the code into
    // the CLIENTE column of its document header, sets ChkRE to 1 and
    // TxtCliente 7 to "1" when `re` (0 and "0" otherwise), enables its
    // new-line and article-search buttons, and becomes ValidoParaModificar.
    struct ClienteFactura {
        std::array<QString, 7> cajas;
        bool re = false;
    };
    virtual void Cliente_Facturas(const ClienteFactura &) {}

    // "SelCampos" (listing preparation): the code goes to TxtCliente or
    // TxtProveedor, the name to the caption of LblCliente or LblProveedor.
    virtual void Cliente_SelCampos(const QString & /*codigo*/, const QString & /*nombre*/) {}
    virtual void Proveedor_SelCampos(const QString & /*codigo*/, const QString & /*nombre*/) {}

    // "Almacen" with suppliers (article window): the supplier's name for box
    // 3 of TxtAlm. Not called when the row's name cannot be read.
    virtual void Proveedor_Almacen(const QString & /*nombre*/) {}

    // "FactCompras" with suppliers (purchase invoice editor), read by position
    // from the chosen row, NULL as empty text. A value that could not be read
    // (no row, no such column) is absent and its step is skipped.
    struct ProveedorFactura {
        std::array<std::optional<QString>, 5> datos;  // TxtCliente 1..5: NOMBRE, DNI, DOMICILIO, CP, POBLACION
        std::optional<QString> cuenta;                // TxtCliente 6: CUENTA
        std::optional<QVariant> codigo;               // PROVEEDOR of the invoice header: COD_PRO
        std::optional<QString> ctaDot;                // TxtCliente 8: CTA_DOT
        bool re = false;                              // ChkRE and TxtCliente 7, as for sales documents
    };
    virtual void Proveedor_FactCompras(const ProveedorFactura &) {}

    // "Etiquetas", customers or suppliers (shipping labels): TxtDatos 4 to 7
    // get the name, address, postcode and town in capitals, TxtDatos 8 (the
    // province) the town as stored.
    struct Destinatario {
        QString nombre, domicilio, cp, poblacion, provincia;
    };
    virtual void Destinatario_Etiquetas(const Destinatario &) {}
};

class FrmBuscarCliente : public ui::ListWindow {
    Q_OBJECT
public:
    // The dialog of the session: the loaded one, or a new one (owned by the
    // main window until it is shown there as a child window).
    static FrmBuscarCliente &Instancia(FrmPadre &padre);

    explicit FrmBuscarCliente(FrmPadre &padre);
    ~FrmBuscarCliente() override;

    // The table to list ("T_CLIENTES" or "T_PROVEEDORES" in any letter case)
    // and the caller tag. Both keep their values after the dialog unloads.
    QString Tabla;
    QString Llamado;

    // The window that receives the party: a QObject that implements
    // ReceptorParte. A receiver that is gone by the hand-back gets nothing.
    template <class W>
    void setReceptor(W *ventana)
    {
        static_assert(std::is_base_of_v<QObject, W> && std::is_base_of_v<ReceptorParte, W>,
                      "the receiver is a window that implements ReceptorParte");
        receptorVentana_ = ventana;
        receptor_ = ventana;
    }

    // The hand-back: runs on a double click in the grid, on the accept button,
    // and when another window calls it, on the list as typed (a search still
    // waiting for the pause runs first). Always unloads the dialog.
    void DTA_Cliente_DblClick();

    // Replaces the rows of the list with the rows of Tabla that `condicion`
    // picks (e.g. "COD_PRO = ?"), all their columns in the table's order, by
    // name; the dialog loads first when it is not loaded yet.
    void Fuente_Datos(const QString &condicion, const QVariantList &parametros = {});
    // Binds the grid's first column and row box 0 to `columna` (suppliers:
    // "COD_PRO") and reads the list again.
    void Enlazar_Codigo(const QString &columna);

    // The search box's text changed: the list follows after the pause.
    void Text1_Change();
    void CmdNuevoCliente_Click();
    void CmdCerrar_Click();

    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QTableView *DTA_Cliente = nullptr;
    // The navigation bar of the list's rows.
    QWidget *ADO_Clientes = nullptr;
    // Hidden boxes holding the current row: code, name, tax id, address,
    // postcode, town, account, surcharge flag (-1 set, 0 not).
    QList<QLineEdit *> TxtCliente;
    QToolButton *CmdACont = nullptr;
    QToolButton *CmdNuevoCliente = nullptr;
    QToolButton *CmdCerrar = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Program folder, connection, and every row of Tabla by name.
    void Form_Load() override;
    // Every row of Tabla whose name contains the search text (all with no
    // text), by name.
    void buscar() override;
    // The row boxes follow the grid's current row.
    void mostrarFila() override;

private:
    // Lists the rows of Tabla that `condicion` picks (all with none), by name.
    void listarTabla(const QString &condicion, const QVariantList &parametros);
    // Column `columna` of the current row, or nothing when there is no row or
    // no such column.
    std::optional<QVariant> columna(int columna) const;
    int twipsX(int twips) const;
    int twipsY(int twips) const;

    FrmPadre &padre_;
    QPointer<QObject> receptorVentana_;
    ReceptorParte *receptor_ = nullptr;
    class Columnas;
    Columnas *columnas_;
    // The fields of the row boxes.
    QStringList camposCajas_;
    QWidget *cabecera_ = nullptr;
    bool descargado_ = false;
};
