/*
 * Builds and places the controls that the list windows share and runs their delete dialogue. A
 * window creates its buttons once with Crear_Botones and passes the list it gets to Colocar, which
 * can be called again whenever the size changes. In both, `orden` holds indexes into the button
 * list, so each must be a valid one.
 */
#include "receipts_workshop/ventanalista.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/widgets.h"

#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace VentanaLista {

QList<QToolButton *> Crear_Botones(QWidget *ventana, std::span<const Boton> botones, std::span<const int> orden,
                                   const std::function<void(int)> &pulsado)
{
    QList<QToolButton *> lista;
    for (int i = 0; i < int(botones.size()); ++i) {
        auto *b = ui::pictureButton(QStringLiteral("CmdPrincipal_%1").arg(i), QString::fromLatin1(botones[i].icono),
                                    QString::fromUtf8(botones[i].ayuda), ventana);
        // The lambda keeps its own copies of `pulsado` and `i`, so it does not depend on the
        // caller's arguments after this call.
        QObject::connect(b, &QToolButton::clicked, ventana, [pulsado, i] { pulsado(i); });
        lista << b;
    }
    // Written as `i + 1 < size` because `size - 1` would wrap round for an empty `orden`.
    for (size_t i = 0; i + 1 < orden.size(); ++i)
        QWidget::setTabOrder(lista[orden[i]], lista[orden[i + 1]]);
    return lista;
}

int Colocar(QWidget *ventana, const QList<QToolButton *> &botones, std::span<const int> orden, QTableView *grid)
{
    // A twip is 1/1440 inch and the division drops the fraction: at 96 dpi 975 twips give 65
    // pixels and 400 give 26.
    const auto twips = [ventana](int t) { return t * ventana->logicalDpiX() / 1440; };
    const int lado = twips(975);
    int x = twips(400);
    for (int i : orden) {
        // At 96 dpi the buttons start at x 26, 95 and so on, 69 pixels apart; two of them give
        // back 164.
        botones[i]->setGeometry(x, twips(200), lado, lado);
        x += lado + twips(60);
    }
    // qMax keeps the grid from a negative size in a very small window.
    grid->setGeometry(twips(400), twips(1500), qMax(0, ventana->width() - twips(800)),
                      qMax(0, ventana->height() - twips(2200)));
    return x;
}

QLineEdit *Caja_Codigo(QWidget *ventana)
{
    auto *caja = new QLineEdit(ventana);
    caja->setObjectName(QStringLiteral("TxtCodigo"));
    caja->setReadOnly(true);
    caja->hide();
    return caja;
}

std::optional<qint32> Numero(const QLineEdit *caja)
{
    bool ok = false;
    // An empty box fails the conversion and so counts as no current row.
    const qint32 numero = caja->text().toInt(&ok);
    return ok ? std::optional<qint32>(numero) : std::nullopt;
}

QTimer *Temporizador(QWidget *ventana, int ms)
{
    auto *t = new QTimer(ventana);
    t->setObjectName(QStringLiteral("TimerRefresh"));
    t->setInterval(ms);
    return t;
}

void Avisar_Error(const QString &error)
{
    ui::msgBox(error, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Se ha producido un error:"));
}

bool Eliminar(std::optional<qint32> numero, const std::function<bool(qint32, QString *)> &borrar)
{
    if (!numero) {
        ui::msgBox(QStringLiteral("No hay nada que borrar"), ui::Buttons::Ok, ui::Icon::Information,
                   QStringLiteral("Borrado de Registros"));
        return false;
    }
    if (ui::msgBox(QStringLiteral("Deseas borrar el registro numero %1?").arg(*numero), ui::Buttons::YesNo,
                   ui::Icon::None, QStringLiteral("Borrado de Registro")) != ui::Answer::Yes)
        return false;
    QString error;
    if (!borrar(*numero, &error)) {
        Avisar_Error(error);
        return false;
    }
    return true;
}

}  // namespace VentanaLista
