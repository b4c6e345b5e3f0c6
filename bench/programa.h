#pragma once
// The main window of a measure that works through the program's windows.

#include "platform/db/connection.h"
#include "platform/ui/scripteddialogs.h"
#include "shell/frmpadre.h"

#include <QString>
#include <functional>
#include <optional>

namespace bench {

// The dialogs answered by script, the main window with firm 1 of the
// current folder open on the working year "T_2024", its menu items added by
// `registrar`, shown at 1024 x 768. `empresa` is nullopt (the reason
// printed) when the firm cannot be opened.
struct Programa {
    explicit Programa(const std::function<void(FrmPadre &)> &registrar);

    ui::ScriptedDialogs dialogos;
    ui::ScopedProvider alcance{dialogos};
    FrmPadre padre;
    std::optional<db::Connection> empresa;
};

// The print queue a print measure's command line names after the measure;
// nullopt, the usage printed, when it names none.
std::optional<QString> colaImpresion(int argc, char **argv);

}  // namespace bench
