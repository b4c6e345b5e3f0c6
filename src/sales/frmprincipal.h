#pragma once
// The list of the sales documents of one kind dated in the working year, with
// their customers and totals: the way into the document editor. The kind
// menus of the main window turn the one list into a list of their kind.

#include "platform/ui/listwindow.h"

#include <QList>
#include <QString>
#include <functional>

class FrmPadre;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

namespace Documentos {
struct TipoDocumento;
}

class FrmPrincipal : public ui::ListWindow {
    Q_OBJECT
public:
    explicit FrmPrincipal(FrmPadre &padre);

    // A kind menu: the list of `tipo`, shown and current. While the document
    // editor is open it is brought forward instead, and nothing changes.
    static void Mostrar_Tipo(FrmPadre &padre, const Documentos::TipoDocumento &tipo);

    // The kind shown: header and line tables, the editor's caption prefix.
    QString T_Principal;
    QString T_Articulos;
    QString Nombre_Cap;
    // The position (1-based) of the row to return to once the editor
    // closes; 0 for none.
    int Ultima_Seleccion = 0;

    // What the print button opens: the document print window, which takes
    // the kind and the selected number from the list. Set once at start-up;
    // while nothing is set the button stays disabled.
    static void setImpresion(std::function<void(FrmPrincipal &)> abrir);

    // Buttons: 0 new, 1 open, 2 search by date, 3 search by customer,
    // 4 whole working year, 5 delete, 6 print, 7 close, 8 book of income.
    void CmdPrincipal_Click(int Index);
    // The list read again.
    void Command1_Click();
    // The working year's list, its last row current.
    void Actualizar_Datos();
    // The documents of the kind, of any year, whose customer's name contains
    // a text asked for when `Peticion` (otherwise every one with a customer).
    void Buscar_por_Cliente(bool Peticion);
    // Makes the row at `posicion` (1-based) current; the last row when the
    // list is shorter.
    void Ir_A_Posicion(int posicion);

    QList<QToolButton *> CmdPrincipal;
    QTableView *DTA_Listado = nullptr;
    QLineEdit *TxtCodigo = nullptr;
    QPushButton *Command1 = nullptr;
    QTimer *TimerRefresh = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Shape1 = nullptr;

protected:
    void Form_Load() override;
    void mostrarFila() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const Documentos::TipoDocumento *tipo() const;
    // The working year's list of the kind, its last row current.
    void listarAno();
    // The documents of the kind that `where` picks, the last current; false
    // when there are none.
    bool listarDocumentos(const QString &where, const QVariantList &params);
    void Nuevo_Documento();
    void Modificar_Documento();
    void TimerRefresh_Timer();
    void Buscar_por_Fecha();
    // Lists the documents of the kind that `filtro` picks; when none, the
    // working year's list and `noEncontrado`.
    void listarBusqueda(const QString &where, const QVariantList &params, const QString &noEncontrado);
    void Eliminar();
    void Borrar_Documento(qint64 numero);
    // The current document offered as an entry of the book of income and expenses.
    void Anadir_al_Libro();
    int twips(int valor) const;

    FrmPadre &padre_;
    class Formato;
};
