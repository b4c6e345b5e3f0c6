#pragma once
// Qt's own texts (the file dialog, a text box's context menu, the standard
// buttons) in Spanish.

class QTranslator;

namespace ui {

// Installs Qt's Spanish translations in the running application and makes
// every dialog Qt's own, so the file dialog speaks Spanish on every desktop.
// Gives the translator installed (owned by the application), or nullptr when
// the translations are not on this machine.
QTranslator *installQtSpanish();

}  // namespace ui
