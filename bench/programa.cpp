/*
 * Brings up the main window for a measure once its firm has opened, and picks the print queue out
 * of the command line.
 */
#include "programa.h"

#include "comun.h"

#include <QApplication>
#include <cstdio>

namespace bench {

Programa::Programa(const std::function<void(FrmPadre &)> &registrar) : empresa(abrirEmpresa(padre.sesion))
{
    if (!empresa)
        return;
    padre.sesion.AnoActual = QStringLiteral("T_2024");
    padre.sesion.CFG_FILE = QStringLiteral("1.CFG");
    registrar(padre);
    padre.resize(1024, 768);
    padre.show();
    // Handles the events that showing the window queued, before any measure starts.
    QApplication::processEvents();
}

std::optional<QString> colaImpresion(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <folder> <measure> <print queue>\n", argv[0]);
        return std::nullopt;
    }
    return QString::fromLocal8Bit(argv[3]);
}

}  // namespace bench
