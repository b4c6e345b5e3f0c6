#include "journal/herramientas.h"

#include "journal/diario.h"
#include "platform/db/dialect.h"
#include "platform/db/identifiers.h"
#include "shell/numerosretenidos.h"

#include <QHash>
#include <vector>

namespace Herramientas {

namespace {

QString nombreNoValido(const QString &tabla) { return QStringLiteral("Nombre de ejercicio no valido: %1").arg(tabla); }

}  // namespace

void Avanzar(Progreso &p, double paso, bool etiquetaAntes)
{
    if (p.valor + paso >= 100) {
        p.valor = 100;
        p.etiqueta = QStringLiteral("100 %");
        return;
    }
    const double antes = p.valor;
    p.valor += paso;
    p.etiqueta = QStringLiteral("%1 %").arg(qint64(etiquetaAntes ? antes : p.valor));
}

QString Texto_Retenidos(const QList<qint64> &asientos)
{
    return (asientos.size() == 1 ? QStringLiteral("No se pueden reorganizar los asientos: se esta escribiendo el "
                                                  "asiento %1. Terminelo antes.")
                                 : QStringLiteral("No se pueden reorganizar los asientos: se estan escribiendo los "
                                                  "asientos %1. Terminelos antes."))
        .arg(Diario::Numeros_Asientos(asientos));
}

Renumeracion Reorganizar_Asientos(const Sesion &sesion, db::Connection &conexion, const QString &tabla,
                                  const Aviso &aviso)
{
    Renumeracion r;
    if (!db::isYearTableName(tabla)) {
        r.error = nombreNoValido(tabla);
        return r;
    }
    db::Transaction t(conexion);
    if (!t.isActive()) {
        r.error = conexion.lastError();
        return r;
    }
    // No other station writes the journal while its lines are renumbered.
    const QString cerrojo = db::lockTableStatement(conexion.engine(), tabla);
    if (!cerrojo.isEmpty() && !conexion.exec(cerrojo)) {
        r.error = conexion.lastError();
        return r;
    }
    // An entry being typed keeps its number: its lines written so far and
    // those still to come must stay one entry. From here to the end no
    // window takes a number of the year.
    const NumerosRetenidos::Congelacion congelados(sesion, conexion, Diario::Zona_Asientos(tabla));
    if (!congelados.retenidos()) {
        r.error = congelados.error();
        return r;
    }
    if (!congelados.retenidos()->isEmpty()) {
        r.retenidos = *congelados.retenidos();
        r.error = Texto_Retenidos(r.retenidos);
        return r;
    }
    struct Linea {
        qint64 id;
        qint32 asiento;
    };
    std::vector<Linea> lineas;
    {
        auto q = conexion.select(
            QStringLiteral("SELECT ID, Asiento FROM %1 WHERE Asiento <> -1 ORDER BY Fecha, Asiento, ID").arg(tabla));
        if (!q) {
            r.error = conexion.lastError();
            return r;
        }
        while (q->next())
            lineas.push_back({q->value(0).toLongLong(), q->value(1).toInt()});
    }
    r.lineas = qint64(lineas.size());
    if (lineas.empty()) {
        r.ok = true;
        return r;
    }
    auto cambio = conexion.prepare(QStringLiteral("UPDATE %1 SET Asiento = ? WHERE ID = ?").arg(tabla));
    if (!cambio) {
        r.error = conexion.lastError();
        return r;
    }
    Progreso progreso;
    if (aviso)
        aviso(progreso);  // the bar from 0
    const double paso = 100.0 / double(lineas.size());
    qint32 nuevo = 1;
    qint32 anterior = lineas.front().asiento;
    for (const Linea &l : lineas) {
        if (l.asiento != anterior) {
            anterior = l.asiento;
            ++nuevo;
        }
        if (l.asiento != nuevo) {
            if (!cambio->exec({nuevo, l.id})) {
                r.error = cambio->lastError();
                return r;
            }
            ++r.escritas;
        }
        Avanzar(progreso, paso, false);
        if (aviso)
            aviso(progreso);
    }
    if (!t.commit()) {
        r.error = conexion.lastError();
        r.escritas = 0;
        return r;
    }
    r.ok = true;
    return r;
}

Analisis Analizar_Descuadres(db::Connection &conexion, const QString &tabla, qint32 desde)
{
    Analisis a;
    if (!db::isYearTableName(tabla)) {
        a.error = nombreNoValido(tabla);
        return a;
    }
    // Every entry from the start with its two sums, in one pass.
    auto q = conexion.select(QStringLiteral("SELECT Asiento, SUM(Debe), SUM(Haber) FROM %1 WHERE Asiento >= ? "
                                            "GROUP BY Asiento ORDER BY Asiento")
                                 .arg(tabla),
                             {desde});
    if (!q) {
        a.error = conexion.lastError();
        return a;
    }
    std::optional<qint32> primero;  // the first unbalanced entry
    qint32 ultimo = desde;
    while (q->next()) {
        a.hayAsientos = true;
        const qint32 n = q->value(0).toInt();
        ultimo = n;
        if (primero)
            continue;
        if (!Diario::Sumas_Iguales(q->value(1), q->value(2)))
            primero = n;
    }
    a.ok = true;
    if (!a.hayAsientos)
        return a;
    if (ultimo <= 0) {
        // A step of 100 divided by nothing: the bar is full at once.
        a.progreso.valor = 100;
        a.progreso.etiqueta = QStringLiteral("100 %");
        a.descuadrado = primero;
        return a;
    }
    // The bar as the numbers before the unbalanced one (or all of them) left
    // it: one step each, the label showing the value before the last step,
    // full once a step reaches 100.
    const double paso = 100.0 / double(ultimo);
    const qint64 pasos = primero ? qint64(*primero) - desde : qint64(ultimo) - desde + 1;
    if (double(pasos) * paso >= 100) {
        a.progreso.valor = 100;
        a.progreso.etiqueta = QStringLiteral("100 %");
    } else if (pasos > 0) {
        a.progreso.valor = double(pasos) * paso;
        a.progreso.etiqueta = QStringLiteral("%1 %").arg(qint64(double(pasos - 1) * paso));
    }
    a.descuadrado = primero;
    return a;
}

}  // namespace Herramientas
