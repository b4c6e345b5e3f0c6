/*
 * Builds a small titled window with a bold line, left empty for the caller to fill through
 * LbLTitulo, above a fixed notice.
 */
#include "shell/frmbloqueomensaje.h"

#include <QLabel>
#include <QVBoxLayout>

FrmBloqueoMensaje::FrmBloqueoMensaje() : LbLTitulo(new QLabel(this))
{
    setObjectName(QStringLiteral("FrmBloqueoMensaje"));
    setWindowTitle(QStringLiteral("Mostrador"));
    // Qt::CustomizeWindowHint drops the default title-bar buttons, so the window offers no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    LbLTitulo->setObjectName(QStringLiteral("LbLTitulo"));
    QFont arial(QStringLiteral("Arial"), 12, QFont::Bold);
    LbLTitulo->setFont(arial);
    auto *aviso = new QLabel(QStringLiteral("Esta ventana se cerrará automáticamente cuando acabe el proceso."), this);
    aviso->setFont(QFont(QStringLiteral("Arial"), 10));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(LbLTitulo);
    layout->addWidget(aviso);
}
