#pragma once
// The serial-number window "Area de Numeros de Serie": keeps T_NSERIE, one
// row per unit that carries a serial number. Its list shows the units in
// stock; six searches list units sold or not; a bar of twelve picture
// buttons adds, modifies, saves, deletes, cancels, closes and searches.
//
// Besides the main window, two kinds of caller open it:
//  * the sales editor and the shop till, to assign serial numbers to the line
//    being written (Asignar_A_Linea): the assignment button is shown and the
//    serial-number search opens at once;
//  * the purchase list, to enter the units of a purchase invoice
//    (Entrada_Compra): a new record opens with the supplier's invoice number
//    and date in place.
//
// One window per main window, deleted when it closes; its public members and
// the description and article code of the last save belong to the main
// window and last for the whole session, across closing and reopening.

#include "masterfiles/nserie.h"
#include "masterfiles/receptores.h"
#include "platform/ui/listwindow.h"

#include <QDate>
#include <QList>
#include <QString>

class FrmPadre;
class QLineEdit;
class QTableView;
class QToolButton;

namespace ui {
class EditPattern;
}

class FrmNSerie : public ui::ListWindow, public ReceptorArticulo {
    Q_OBJECT
public:
    explicit FrmNSerie(FrmPadre &padre);

    // The open window of `padre`, made (and loaded) when there is none.
    static FrmNSerie &Instancia(FrmPadre &padre);
    // Shows it as a child window of the main window.
    void Mostrar(bool enfocar = true);

    // The main window's menu item and toolbar button: the window shown and
    // focused, at the last row of its list.
    static FrmNSerie &Abrir(FrmPadre &padre);
    // The assignment of serial numbers to a sold line, as the sales editor and
    // the till perform it: the members set, the window shown, the assignment
    // button shown and the serial-number search opened.
    static FrmNSerie &Asignar_A_Linea(FrmPadre &padre, const LineaConSerie &linea);
    // The entry of the units of a purchase invoice, as the purchase list
    // performs it: the window shown and a new record opened with the
    // supplier's invoice number and date in place.
    static FrmNSerie &Entrada_Compra(FrmPadre &padre, const CompraConSerie &compra);

    // Written by the callers; they last for the session.
    QDate &Fecha_Baja;                // written into FBAJA_NS by the assignment
    qint32 &CodFactura;               // written into CPER_NS
    qint32 &ID_Articulo;              // written into IDPER_NS
    QString &Articulo_Seleccionado;   // shown in the serial-number search; emptied on closing
    QString &NumFactAnterior;         // NFACT_COMP of a new record
    QString &FechaAnterior;           // FALTA_NS of a new record
    QString &Tabla;                   // "T_NSerie"; not read

    QTableView *DTA_Clientes = nullptr;
    // Box i by the index of NSerie::Caja; 3 (IDPER_NS) and 6 (ID_NS) are hidden.
    QList<QLineEdit *> TxtCliente;
    // 0 add, 1 modify, 2 save, 3 search by serial number, 4 delete, 5 cancel,
    // 6 close, 7 search by sales document, 8 by description, 9 by date of
    // entry, 10 by supplier invoice, 11 by article code.
    QList<QToolButton *> CmdCliente;
    QToolButton *CmdBuscarArticulo = nullptr;
    QToolButton *Command1 = nullptr;  // today's date as the date of entry
    QToolButton *Command2 = nullptr;  // the description and code of the last save
    QToolButton *CmdAsignar = nullptr;

    void Pulsar_Boton(qint16 Numero);
    void CmdCliente_Click(qint16 Index);
    // Assigns the current unit to the line of Fecha_Baja, CodFactura and
    // ID_Articulo; asks first when it is already sold.
    void CmdAsignar_Click();
    void Command1_Click();
    void Command2_Click();
    void CmdBuscarArticulo_Click();
    // Makes the last row of the list current.
    void Ultima_Fila();

    // The article search dialog hands the chosen article back here.
    void Recibir_Articulo(const QString &Llamado, const ArticuloElegido &articulo) override;

protected:
    void Form_Load() override;
    void mostrarFila() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Mostrar_Sin_Vender();
    void Buscar_por_Numero_Serie();
    void Buscar_por_Factura_Compra();
    void Buscar_por_Factura_Venta();
    void Buscar_por_Fecha_Alta();
    void Buscar_por_Descripcion();
    void Buscar_por_Referencia();

    void Agregar();
    void Modificar();
    void Grabar();
    void Borrar();
    void Cancelar();

    void buscar(int busqueda, const QString &pregunta, const QString &inicial = QString());
    void listarUnidades(const NSerie::Consulta &consulta);
    QStringList textosCajas() const;
    // Opens the article search dialog for this window; `referencia`, when
    // given, narrows it and leaves the focus on its accept button.
    void abrirBusquedaArticulo(const QString &referencia = QString());
    void reportar(const QString &error) const;

    FrmPadre &padre_;
    ui::EditPattern *patron_;
    bool nuevo_ = false;
    qint32 idModificado_ = 0;
    // Set when it closes: the next opening makes a new window.
    bool descargado_ = false;
    QString &descripcionAnterior_;
    QString &referenciaAnterior_;
};
