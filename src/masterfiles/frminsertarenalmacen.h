#pragma once
// The window "Insertar en Almacen": one button replaces the whole article file
// T_ALMACEN with the articles waiting in the staging table T_TEMP of the open
// firm, and then empties the staging table. It asks first, and the whole
// replacement is one transaction: on any failure the article file and the
// staging table stay as they were.

#include "masterfiles/insertarenalmacen.h"

#include <QList>
#include <QString>
#include <QWidget>

class FrmPadre;
class QLabel;
class QToolButton;


class FrmInsertarenAlmacen : public QWidget {
    Q_OBJECT
public:
    explicit FrmInsertarenAlmacen(FrmPadre &padre);

    QLabel *Label1 = nullptr;
    // One picture button; its index is not looked at.
    QList<QToolButton *> CmdACont;

    void CmdACont_Click(int Index);

private:
    FrmPadre &padre_;
};
