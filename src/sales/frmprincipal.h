#pragma once
// The list of the sales documents of one kind dated in the working year, with
// their customers and totals: the way into the document editor. The kind
// menus of the main window turn the one list into a list of their kind.

#include "sales/listadodocumentos.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QList>
#include <QString>
#include <functional>

class FrmPadre;
class QPushButton;

namespace Documentos {
struct TipoDocumento;
}

class FrmPrincipal : public ListadoDocumentos {
    Q_OBJECT
public:
    explicit FrmPrincipal(FrmPadre &padre);

    // A kind menu: the list of `tipo`, shown and current. While the document
    // editor is open it is brought forward instead, and nothing changes.
    static void Mostrar_Tipo(FrmPadre &padre, const Documentos::TipoDocumento &tipo);

    // The kind shown: header and line tables.
    QString T_Principal;
    QString T_Articulos;

    // What the print button opens: the document print window, which takes
    // the kind and the selected number from the list. Set once at start-up;
    // while nothing is set the button stays disabled.
    static void setImpresion(std::function<void(FrmPrincipal &)> abrir);

    // Buttons: 0 new, 1 open, 2 search by date, 3 search by customer,
    // 4 whole working year, 5 delete, 6 print, 7 close, 8 book of income.
    void CmdPrincipal_Click(int Index) override;
    // The list read again.
    void Command1_Click();
    // The documents of the kind, of any year, whose customer's name contains
    // a text asked for when `Peticion` (otherwise every one with a customer).
    void Buscar_por_Cliente(bool Peticion);

    QPushButton *Command1 = nullptr;

protected:
    std::optional<ui::ListQuery> consulta() const override;
    const Documentos::TipoDocumento *tipo() const override;

private:
    void Nuevo_Documento();
    void Modificar_Documento();
    void Eliminar();
    void Borrar_Documento(qint64 numero);
    // The current document offered as an entry of the book of income and expenses.
    void Anadir_al_Libro();

    class Formato;
    // The window that took the list over (the print window), while the
    // list stays disabled for it.
    QPointer<QMdiSubWindow> enCurso_;
};
