#pragma once
// The window "Insertar en Almacen": one button replaces the whole article file
// T_ALMACEN with the articles waiting in the staging table T_TEMP of the open
// firm, and then empties the staging table. It asks first, and the whole
// replacement is one transaction: on any failure the article file and the
// staging table stay as they were.

#include "platform/db/connection.h"

#include <QList>
#include <QString>
#include <QWidget>

class FrmPadre;
class QLabel;
class QToolButton;

namespace InsertarenAlmacen {

enum class Resultado { Hecho, SinArticulos, Fallo };

// The replacement. Each staging row gives one article: COD_ART from the
// first 49 characters of position 0, DES_ART from the first 119 of position
// 1, and the value of position 3 in both MAR1_ART and PVP1_ART; every other
// column is left unset. A null stays null. SinArticulos, with nothing
// changed, when the staging table is empty; Fallo with `error` (naming the
// article that failed, when one did) after rolling everything back.
Resultado Reemplazar_Almacen(db::Connection &conexion, QString *error);

}  // namespace InsertarenAlmacen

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
