#pragma once
// What the main window needs of a firm-selection window (single-user and
// multi-user modes): the program's version text and the closing of the firm
// it opened.

#include <QString>
#include <QWidget>

class SeleccionEmpresa : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Program version text, set by the start-up before the window is shown.
    QString VersionPrograma;

    // Closes the firm open in this session (nothing when none is open). Works
    // without showing the window, and unloads the window at the end.
    virtual void Cerrar_Empresa() = 0;
};
