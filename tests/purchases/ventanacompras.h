#pragma once
// The main window of an open firm in working year 2017 with the purchase
// windows registered, for the tests of the purchase list and editor.
#include "platform/ui/scripteddialogs.h"
#include "purchases/frmlistadofc.h"
#include "purchases/ventanas.h"
#include "shell/configuracion.h"
#include "shell/frmpadre.h"
#include "support/firm.h"
#include "support/program_folder.h"

#include <QAction>
#include <gtest/gtest.h>

class VentanaComprasDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(testdb::openFirm(padre.sesion));
        padre.sesion.AnoActual = QStringLiteral("T_2017");
        Purchases::Registrar_Ventanas(padre);
        padre.resize(1280, 900);
        padre.show();
    }
    bool ejecutar(const QString &sql, const QVariantList &valores = {})
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        const bool ok = c.exec(sql, valores);
        EXPECT_TRUE(ok) << c.lastError().toStdString();
        return ok;
    }
    QVariant valor(const QString &sql)
    {
        db::Connection c = Configuracion::Conexion_Empresa(padre.sesion);
        return c.scalar(sql);
    }
    // "Facturas de Compras" from the main window's menu.
    FrmListadoFC *lista()
    {
        padre.accion(QStringLiteral("FacturasCompras"))->trigger();
        FrmListadoFC *w = padre.hija<FrmListadoFC>();
        EXPECT_NE(w, nullptr);
        return w;
    }

    TempProgramFolder folder;
    ui::ScriptedDialogs dialogs;
    ui::ScopedProvider scope{dialogs};
    FrmPadre padre;
};
