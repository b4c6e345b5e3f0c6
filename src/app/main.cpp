/*
 * Starts the program: application object, appearance and installation data come first, then the
 * on-screen keyboard command, then the main window. Each module registers its windows with that
 * main window before Iniciar_Programa takes it over and the event loop runs.
 */
#include "bartill/ventanas.h"
#include "journal/ventanas.h"
#include "listings/ventanas.h"
#include "masterfiles/ventanas.h"
#include "platform/os/processes.h"
#include "platform/print/surface.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/icons.h"
#include "platform/ui/qtspanish.h"
#include "printing/ventanas.h"
#include "purchases/ventanas.h"
#include "receipts_workshop/ventanas.h"
#include "sales/ventanas.h"
#include "shell/ajustes.h"
#include "shell/frmpadre.h"
#include "shell/inicio.h"
#include "shell/instalacion.h"
#include "shoptill/ventanas.h"
#include "statements/ventanas.h"
#include "tax/ventanas.h"

#include <QApplication>
#include <QProcess>

int main(int argc, char *argv[])
{
    // Icons, message boxes and widgets need the application object, so it comes before them all.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mostrador"));
    QApplication::setWindowIcon(ui::icon(QStringLiteral("empresas")));
    if (!ui::installQtSpanish())
        qWarning("Qt's Spanish translations were not found: its own texts stay in English");
    print::installFontSubstitutions();

    // A new program folder gets its installation data.
    QString error;
    // A failure is told and the start goes on with the data the folder has.
    if (!Instalacion::Preparar(&error))
        ui::msgBox(QStringLiteral("No se han podido preparar los datos de instalacion: %1").arg(error), ui::Buttons::Ok,
                   ui::Icon::Critical);

    // The tills' on-screen keyboard, as the settings name it.
    os::setOnScreenKeyboard(QProcess::splitCommand(Ajustes::Teclado_Pantalla()));

    // Declared after `app`, so it is destroyed before it, as Qt requires of widgets.
    FrmPadre padre;
    MasterFiles::Registrar_Ventanas(padre);
    Journal::Registrar_Ventanas(padre);
    Statements::Registrar_Ventanas(padre);
    Sales::Registrar_Ventanas(padre);
    Printing::Registrar_Ventanas(padre);
    ShopTill::Registrar_Ventanas(padre);
    BarTill::Registrar_Ventanas(padre);
    Purchases::Registrar_Ventanas(padre);
    Tax::Registrar_Ventanas(padre);
    ReceiptsWorkshop::Registrar_Ventanas(padre);
    Listings::Registrar_Ventanas(padre);
    Iniciar_Programa(padre);
    return app.exec();
}
