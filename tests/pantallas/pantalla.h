#pragma once
// The main window as a firm opens it on the test screen, for the window tests
// of this folder.

#include "shell/frmpadre.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace pantalla {

// Maximised on the screen's free area and active, as the firm opens it.
inline void abrirComoLaEmpresa(FrmPadre &padre)
{
    padre.setGeometry(padre.screen()->availableGeometry());
    padre.showMaximized();
    padre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&padre));
}

// Closes every window standing on its own but the main one.
inline void cerrarLasDemas(const FrmPadre &padre)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &padre)
            w->close();
}

}  // namespace pantalla
