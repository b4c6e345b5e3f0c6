#include "platform/ui/icons.h"

#include <QFile>

namespace ui {

QIcon icon(const QString &name)
{
    const QString path = QStringLiteral(":/iconos/%1.png").arg(name);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

}  // namespace ui
