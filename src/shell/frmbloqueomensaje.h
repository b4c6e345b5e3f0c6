#pragma once
// The please-wait window shown while files travel to or from the server.

#include <QWidget>

class QLabel;

class FrmBloqueoMensaje : public QWidget {
    Q_OBJECT
public:
    FrmBloqueoMensaje();
    QLabel *LbLTitulo;
};
