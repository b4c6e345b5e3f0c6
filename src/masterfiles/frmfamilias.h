#pragma once
// The article families window "Familias de Productos". One window, two roles,
// chosen by the opener through `Llamado` before showing it:
//
//  * "PADRE": the families editor (add, modify, save, search, delete, cancel
//    and close over T_FAMILIAS);
//  * "Almacen": the picker of the article window. Its edit buttons are
//    hidden; a double click or Enter on a family, or Accept, hands the name
//    to `receptor` and unloads the window.
//
// The role's buttons are laid out when the window loads (its first showing
// after each opening); a later change of `Llamado` changes only the hand-back.

#include "platform/ui/listwindow.h"

#include <QList>
#include <QString>

class FrmPadre;
class QLineEdit;
class QTableView;
class QToolButton;
class ReceptorFamilia;

namespace ui {
class EditPattern;
}

class FrmFamilias : public ui::ListWindow {
    Q_OBJECT
public:
    explicit FrmFamilias(FrmPadre &padre);

    // The caller tag: "PADRE" or "Almacen", compared exactly. It outlives
    // the closing of the window; every caller sets it before showing it.
    QString Llamado;
    // Where the picker hands the chosen family's name; set by the opener,
    // which clears it when it goes away while this window is open.
    ReceptorFamilia *receptor = nullptr;

    QTableView *DTA_Familias = nullptr;
    QLineEdit *TxtFamilia = nullptr;
    // Add, modify, save, search, delete, cancel, close.
    QList<QToolButton *> CmdFamilia;
    QToolButton *CmdAceptar = nullptr;

    void CmdFamilia_Click(int Index);
    void CmdAceptar_Click();
    // The hand-back: in the picker role, the name in the box goes to the
    // receiver and the window unloads; in any other role nothing happens.
    void DTA_Familias_DblClick();

protected:
    void Form_Load() override;
    // The box shows the stored name of the current row (empty without one).
    void mostrarFila() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Agregar();
    void Modificar();
    void Grabar();
    void Buscar();
    void Borrar();
    void Cancelar();

    // Lists the families `where` picks (all without one) in the order of `clave`.
    void listarFamilias(const QString &clave, const QString &where = {}, const QVariantList &params = {});
    void Listar_Todas();
    void reportar(const QString &error) const;

    FrmPadre &padre_;
    ui::EditPattern *patron_;
    // Set by add: saving inserts a family.
    bool nueva_ = false;
    // The key of the family being modified.
    int idModificado_ = 0;
};
