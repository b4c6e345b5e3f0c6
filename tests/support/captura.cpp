/*
 * Lets Qt events run for 300 ms, grabs the screen and reports failure only by return value and
 * printed line.
 */
#include "support/captura.h"

#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdio>

namespace testdb {

bool capturar(QWidget &ventana, const QString &fichero)
{
    QTest::qWait(300);
    QPixmap imagen = ventana.screen()->grabWindow(0);
    // Without screen pixels, the widget renders itself instead.
    if (imagen.isNull())
        imagen = ventana.grab();
    const bool ok = imagen.save(fichero);
    std::printf("%s %s (%dx%d)\n", ok ? "wrote" : "could not write", qPrintable(fichero), imagen.width(), imagen.height());
    return ok;
}

}  // namespace testdb
