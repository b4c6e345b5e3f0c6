/*
 * Loads Qt's Spanish catalogue, qtbase, into the application object, which must exist already
 * because it becomes the translator's parent.
 */
#include "platform/ui/qtspanish.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

QTranslator *installQtSpanish()
{
    // A desktop's own file dialog speaks the desktop's language, not ours.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // Reached when either loading or installing fails; left alone, the unused translator would
        // last as long as the application.
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace ui
