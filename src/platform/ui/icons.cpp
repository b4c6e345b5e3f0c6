#include "platform/ui/icons.h"

#include <QFile>
#include <QHash>

namespace ui {

QIcon icon(const QString &name)
{
    // Each picture is read once: every window opened afresh shows the same
    // ones again. Kept to the program's end, past the application object.
    static auto *leidos = new QHash<QString, QIcon>;
    const auto hecho = leidos->constFind(name);
    if (hecho != leidos->cend())
        return *hecho;
    const QString path = QStringLiteral(":/iconos/%1.png").arg(name);
    return leidos->insert(name, QFile::exists(path) ? QIcon(path) : QIcon()).value();
}

}  // namespace ui
