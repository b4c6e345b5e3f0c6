/*
 * Keeps the catalogue of firms and its access slots in step with the firms' files. Abrir copies a
 * firm's data base into the working copy of a slot and marks both rows; Cerrar copies it back and
 * frees them, and Liberar does the same for a session that was interrupted. Crear and Borrar
 * change the catalogue row and the files together. In these operations the file work is done
 * inside a catalogue transaction that is committed last, so a failed copy leaves the catalogue as
 * it was.
 */
#include "shell/empresas.h"

#include "platform/db/databasecopy.h"
#include "platform/db/datalink.h"
#include "platform/db/dialect.h"
#include "platform/os/programfolder.h"
#include "platform/os/uselock.h"
#include "platform/text/numbers.h"
#include "shell/instalacion.h"

#include <QFile>

namespace Empresas {

namespace {

QString baseNueva(int codigo) { return QString::number(codigo) + QStringLiteral(".mdb"); }

// Takes off a dot and three letters without looking at them: "12.CFG" becomes "12".
QString stem(const QString &nombre) { return nombre.left(nombre.size() - 4); }

void fallo(QString *error, const QString &texto)
{
    if (error)
        *error = texto;
}

// Whether the session that opened the firm is still working: it keeps the
// working copy of its slot open (and marked in use) for as long as the firm is open.
bool sesionViva(db::Connection &catalogo, const QString &baseDatos)
{
    // More than one slot may name the firm, and one working copy in use is enough to call the
    // session alive.
    auto q = catalogo.select(QStringLiteral("SELECT DB_TRABAJO FROM T_ACCESOS WHERE DB_FILE = ?"), {baseDatos});
    while (q && q->next()) {
        if (os::inUse(os::pathOf(q->value(0).toString() + QStringLiteral(".MDB"))))
            return true;
    }
    return false;
}

}  // namespace

bool Crear_Enlace(int codigo, QString *error)
{
    // A link already there is kept as it is, since it may point to a data-base server instead of
    // the firm's own file.
    if (os::fileExists(EnlaceDatos(codigo)))
        return true;
    return db::writeDataLink(EnlaceDatos(codigo), db::sqliteLink(baseNueva(codigo)), error);
}

db::Connection Catalogo() { return db::Connection::fromDataLinkFile(QStringLiteral("Empresas.udl")); }

std::optional<Empresa> Leer(db::Connection &catalogo, int codigo)
{
    auto q = catalogo.select(QStringLiteral("SELECT COD_EMP, NOMBRE_EMP, DNI, DIRECCION, CP, POBLACION, ESTADO, DECIMALES "
                                            "FROM T_EMPRESAS WHERE COD_EMP = ?"),
                             {codigo});
    if (!q || !q->next())
        return std::nullopt;
    Empresa e;
    e.COD_EMP = q->value(0).toInt();
    e.NOMBRE_EMP = q->value(1).toString();
    e.DNI = q->value(2).toString();
    e.DIRECCION = q->value(3).toString();
    e.CP = q->value(4).toString();
    e.POBLACION = q->value(5).toString();
    e.ESTADO = q->value(6).toString();
    // Kept as a variant so that an unset number stays null; Decimales gives it its default when it
    // is needed.
    e.DECIMALES = q->value(7);
    return e;
}

qint16 Decimales(const Empresa &empresa)
{
    // Null and blank both mean unset and give 2, while a stored 0 stays 0.
    if (empresa.DECIMALES.isNull() || empresa.DECIMALES.toString().trimmed().isEmpty())
        return 2;
    return qint16(empresa.DECIMALES.toInt());
}

Apertura Abrir(int codigo)
{
    Apertura a;
    db::Connection catalogo = Catalogo();
    if (!catalogo.isOpen()) {
        a.error = catalogo.lastError();
        return a;
    }
    // Begun before the firm is read, so that the state check, the choice of slot and both updates
    // belong to one transaction.
    db::Transaction t(catalogo);
    if (!t.isActive()) {
        a.error = catalogo.lastError();
        return a;
    }
    const auto empresa = Leer(catalogo, codigo);
    if (!empresa) {
        a.error = QStringLiteral("La empresa %1 no existe").arg(codigo);
        return a;
    }
    const QString baseDatos = BaseDatos(codigo);
    // Any state other than free refuses the opening. Abandonada is reported only when the state is
    // exactly EnUso and no working copy of the firm is in use, which is the case Liberar can put
    // right.
    if (empresa->ESTADO != Libre) {
        a.resultado = Apertura::Resultado::EnUso;
        if (empresa->ESTADO == EnUso && !sesionViva(catalogo, baseDatos))
            a.resultado = Apertura::Resultado::Abandonada;
        return a;
    }
    // A slot that still names the firm is taken again before any free one.
    QString acceso, trabajo;
    // The same query runs first for the firm's own name and then for the free mark. The first hit
    // ends the search, and the ordering makes the lowest F_ACCESS win.
    for (const QString &buscado : {baseDatos, SinFichero}) {
        auto q = catalogo.select(
            QStringLiteral("SELECT F_ACCESS, DB_TRABAJO FROM T_ACCESOS WHERE DB_FILE = ? ORDER BY F_ACCESS"), {buscado});
        if (!q) {
            a.error = catalogo.lastError();
            return a;
        }
        if (q->next()) {
            acceso = q->value(0).toString();
            trabajo = q->value(1).toString();
            break;
        }
    }
    if (acceso.isEmpty()) {
        a.resultado = Apertura::Resultado::SinAccesos;
        return a;
    }
    // The copy is made before either row is marked, so a failure here leaves the firm free.
    if (!db::copyDatabase(baseDatos, trabajo + QStringLiteral(".MDB"), &a.error))
        return a;
    // The state is tested again inside the update, because another station may have taken the firm
    // since Leer. The third parameter, Libre, belongs to the comparison that exactTextEquals adds
    // at the end, so the order of the list matters.
    const auto tomada = catalogo.execCount(
        QStringLiteral("UPDATE T_EMPRESAS SET ESTADO = ? WHERE COD_EMP = ? AND ") +
            db::exactTextEquals(catalogo.engine(), QStringLiteral("ESTADO")),
        {EnUso, codigo, Libre});
    if (!tomada || *tomada != 1) {
        // No row changed means that another station was first; no count at all means that the
        // statement failed.
        a.resultado = tomada ? Apertura::Resultado::EnUso : Apertura::Resultado::Error;
        a.error = catalogo.lastError();
        return a;
    }
    // The slot now names the firm, which is how sesionViva, Liberar and a later Abrir find it.
    if (!catalogo.exec(QStringLiteral("UPDATE T_ACCESOS SET DB_FILE = ? WHERE F_ACCESS = ?"), {baseDatos, acceso}) ||
        !t.commit()) {
        a.error = catalogo.lastError();
        return a;
    }
    a.resultado = Apertura::Resultado::Abierta;
    // This is the value Cerrar expects as its dbFile.
    a.F_ACCESS = acceso;
    return a;
}

bool Cerrar(const QString &dbFile, const QString &cfgFile, QString *error)
{
    // The firm's code comes from the configuration file's name, as in "12.CFG" for firm 12, while
    // dbFile identifies the slot.
    const QString codigo = stem(cfgFile);
    db::Connection catalogo = Catalogo();
    if (!catalogo.isOpen()) {
        fallo(error, catalogo.lastError());
        return false;
    }
    db::Transaction t(catalogo);
    auto q = catalogo.select(QStringLiteral("SELECT DB_FILE, DB_TRABAJO FROM T_ACCESOS WHERE F_ACCESS = ?"), {dbFile});
    if (!t.isActive() || !q) {
        fallo(error, catalogo.lastError());
        return false;
    }
    if (!q->next()) {
        fallo(error, QStringLiteral("El acceso %1 no existe en el catalogo").arg(dbFile));
        return false;
    }
    const QString baseDatos = q->value(0).toString();
    const QString trabajo = q->value(1).toString() + QStringLiteral(".MDB");
    // Ends the read before the long copy and before the same table is updated.
    q->finish();
    // The work goes back before anything is freed. If the copy fails, the firm stays marked in use
    // and the session's changes are still in the working copy.
    if (!db::copyDatabase(trabajo, baseDatos, error))
        return false;
    if (!catalogo.exec(QStringLiteral("UPDATE T_ACCESOS SET DB_FILE = ? WHERE F_ACCESS = ?"), {SinFichero, dbFile}) ||
        !catalogo.exec(QStringLiteral("UPDATE T_EMPRESAS SET ESTADO = ? WHERE COD_EMP = ?"), {Libre, codigo.toInt()}) ||
        !t.commit()) {
        fallo(error, catalogo.lastError());
        return false;
    }
    return true;
}

bool Liberar(int codigo, QString *error)
{
    db::Connection catalogo = Catalogo();
    if (!catalogo.isOpen()) {
        fallo(error, catalogo.lastError());
        return false;
    }
    db::Transaction t(catalogo);
    const auto empresa = Leer(catalogo, codigo);
    if (!t.isActive() || !empresa) {
        fallo(error, catalogo.lastError());
        return false;
    }
    // A firm in any other state has nothing to release, so this counts as success and changes
    // nothing.
    if (empresa->ESTADO != EnUso)
        return true;
    auto q = catalogo.select(QStringLiteral("SELECT F_ACCESS, DB_FILE FROM T_ACCESOS WHERE DB_FILE = ? ORDER BY F_ACCESS"),
                             {QString::number(codigo) + QStringLiteral(".mdb")});
    if (!q) {
        fallo(error, catalogo.lastError());
        return false;
    }
    // When no slot names the firm there is no working copy to bring back, and only its state is
    // reset below.
    if (q->next()) {
        const QString acceso = q->value(0).toString();
        const QString baseDatos = q->value(1).toString();
        q->finish();
        // The interrupted session's work is in the working copy: keep it.
        const QString trabajo = stem(acceso) + QStringLiteral(".mdb");
        // A working copy that no longer exists does not prevent the release. One that exists but
        // cannot be copied does, and the slot keeps naming the firm so that the call can be
        // repeated.
        if (os::fileExists(trabajo) && !db::copyDatabase(trabajo, baseDatos, error))
            return false;
        if (!catalogo.exec(QStringLiteral("UPDATE T_ACCESOS SET DB_FILE = ? WHERE F_ACCESS = ?"), {SinFichero, acceso})) {
            fallo(error, catalogo.lastError());
            return false;
        }
    }
    if (!catalogo.exec(QStringLiteral("UPDATE T_EMPRESAS SET ESTADO = ? WHERE COD_EMP = ?"), {Libre, codigo}) ||
        !t.commit()) {
        fallo(error, catalogo.lastError());
        return false;
    }
    return true;
}

std::optional<int> Siguiente_Codigo(QString *error)
{
    db::Connection catalogo = Catalogo();
    const QVariant maximo = catalogo.scalar(QStringLiteral("SELECT max(COD_EMP) FROM T_EMPRESAS"));
    // On an empty table max() gives a null, which is still a valid variant and leads to code 1. An
    // invalid one means that the query failed.
    if (!maximo.isValid()) {
        fallo(error, catalogo.lastError());
        return std::nullopt;
    }
    // Counts on from the highest code and does not fill gaps: 1, 2 and 5 give 6.
    const int siguiente = maximo.isNull() ? 1 : maximo.toInt() + 1;
    // The same upper limit as in Desde_Textos: after 32766 comes 32767, and after that no further
    // firm is offered.
    if (siguiente > 32767) {
        fallo(error, QStringLiteral("No se pueden crear mas empresas: el codigo no puede pasar de 32767"));
        return std::nullopt;
    }
    return siguiente;
}

std::optional<Empresa> Desde_Textos(const QStringList &cajas, QString *error)
{
    // The texts are taken by position, in the order in which Leer selects the columns.
    if (cajas.size() != 8) {
        fallo(error, QStringLiteral("Faltan datos"));
        return std::nullopt;
    }
    auto entero = [](const QString &texto, int minimo, int maximo) -> std::optional<int> {
        const auto n = text::parseNumber(texto);
        // Going through a whole number and back shows up fractions: 2.5 becomes 2, differs and is
        // refused, whereas 2 comes back equal.
        if (!n || *n != double(qint64(*n)) || *n < minimo || *n > maximo)
            return std::nullopt;
        return int(*n);
    };
    const auto codigo = entero(cajas[0], 1, 32767);
    if (!codigo) {
        fallo(error, QStringLiteral("El codigo de la empresa debe ser un numero entero entre 1 y 32767"));
        return std::nullopt;
    }
    Empresa e;
    e.COD_EMP = *codigo;
    e.NOMBRE_EMP = cajas[1];
    e.DNI = cajas[2];
    e.DIRECCION = cajas[3];
    e.CP = cajas[4];
    e.POBLACION = cajas[5];
    e.ESTADO = cajas[6];
    // An empty box leaves DECIMALES null, which Decimales later reads as 2. Zero has to be typed
    // to be stored.
    if (!cajas[7].isEmpty()) {
        const auto decimales = entero(cajas[7], 0, 4);
        if (!decimales) {
            fallo(error, QStringLiteral("El numero de decimales debe ser un numero entero entre 0 y 4"));
            return std::nullopt;
        }
        e.DECIMALES = *decimales;
    }
    return e;
}

namespace {

// The order must match the column lists of Crear and Modificar, which bind these values by
// position. An unset number of decimals is sent as a null of integer type.
QVariantList valores(const Empresa &e)
{
    return {e.COD_EMP, e.NOMBRE_EMP, e.DNI, e.DIRECCION, e.CP, e.POBLACION, e.ESTADO,
            e.DECIMALES.isNull() ? QVariant(QMetaType(QMetaType::Int)) : e.DECIMALES};
}

}  // namespace

bool Crear(const Empresa &empresa, QString *error)
{
    db::Connection catalogo = Catalogo();
    db::Transaction t(catalogo);
    if (!catalogo.isOpen() || !t.isActive()) {
        fallo(error, catalogo.lastError());
        return false;
    }
    if (Leer(catalogo, empresa.COD_EMP)) {
        fallo(error, QStringLiteral("Ya existe una empresa con el codigo %1").arg(empresa.COD_EMP));
        return false;
    }
    // A firm whose data-link file already names a data-base server gets its
    // tables built there; any other firm gets its own file from the template.
    const int codigo = empresa.COD_EMP;
    // Filled only for a link to an engine other than SQLite. From here on, its being empty means
    // that the firm gets a file of its own.
    std::optional<db::DataLink> servidor;
    const bool teniaEnlace = os::fileExists(EnlaceDatos(codigo));
    if (teniaEnlace) {
        servidor = db::readDataLink(EnlaceDatos(codigo), error);
        if (!servidor)
            return false;
        if (servidor->engine == db::Engine::SQLite)
            servidor.reset();
    }
    QStringList ficheros = {Configuracion(codigo)};
    if (!servidor)
        ficheros.prepend(baseNueva(codigo));
    // Besides protecting existing data, this check is what allows the clean-up below to delete
    // these files: whatever stands there by then was made by this call.
    for (const QString &fichero : std::as_const(ficheros)) {
        if (os::fileExists(fichero)) {
            fallo(error, QStringLiteral("Ya existe el fichero %1 en la carpeta del programa: no se sobrescribe").arg(fichero));
            return false;
        }
    }
    // Looked for before the insert, so a missing template ends the call with nothing written.
    for (const QString &plantilla : {Instalacion::Plantilla, Instalacion::PlantillaConfig}) {
        if (!os::fileExists(plantilla)) {
            fallo(error, QStringLiteral("No se encuentra la plantilla %1").arg(plantilla));
            return false;
        }
    }
    // The row goes in first but lasts only if the commit at the end is reached, after the data
    // base and the configuration file are in place.
    if (!catalogo.exec(QStringLiteral("INSERT INTO T_EMPRESAS (COD_EMP, NOMBRE_EMP, DNI, DIRECCION, CP, POBLACION, "
                                      "ESTADO, DECIMALES) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       valores(empresa))) {
        fallo(error, catalogo.lastError());
        return false;
    }
    bool hecho = false;
    if (servidor) {
        db::Connection base(*servidor);
        if (!base.isOpen())
            fallo(error, QStringLiteral("%1: %2").arg(EnlaceDatos(codigo), base.lastError()));
        else
            hecho = Instalacion::Completar_Base(base, error);
    } else {
        // The link is written only once the data base has been copied. Crear_Enlace also succeeds
        // when a SQLite link was there from before.
        hecho = db::copyDatabase(Instalacion::Plantilla, baseNueva(codigo), error) && Crear_Enlace(codigo, error);
    }
    // Skipped after an earlier failure, so `error` keeps the first reason.
    hecho = hecho && os::copyReplacing(Instalacion::PlantillaConfig, Configuracion(codigo), error);
    if (!hecho || !t.commit()) {
        // A step that failed has already given its reason; only a failed commit still needs one.
        if (hecho)
            fallo(error, catalogo.lastError());
        // With a server there is no local data base to remove, and its link existed before this
        // call. For a firm with its own file, the link goes only if this call made it.
        if (!servidor) {
            os::removeFile(baseNueva(codigo));
            if (!teniaEnlace)
                os::removeFile(EnlaceDatos(codigo));
        }
        os::removeFile(Configuracion(codigo));
        return false;
    }
    return true;
}

bool Modificar(int codigoAnterior, const Empresa &empresa, QString *error)
{
    db::Connection catalogo = Catalogo();
    QVariantList parametros = valores(empresa);
    // The old code fills the last placeholder, the one in the WHERE, so the row is found even when
    // its code is among the values being changed.
    parametros << codigoAnterior;
    const auto cambiadas = catalogo.execCount(QStringLiteral("UPDATE T_EMPRESAS SET COD_EMP = ?, NOMBRE_EMP = ?, DNI = ?, "
                                                             "DIRECCION = ?, CP = ?, POBLACION = ?, ESTADO = ?, "
                                                             "DECIMALES = ? WHERE COD_EMP = ?"),
                                              parametros);
    if (!cambiadas) {
        fallo(error, catalogo.lastError());
        return false;
    }
    // The statement ran but found no row with the old code, as when another station deleted the
    // firm in the meantime.
    if (*cambiadas != 1) {
        fallo(error, QStringLiteral("La empresa %1 ya no existe").arg(codigoAnterior));
        return false;
    }
    return true;
}

bool Borrar(int codigo, QString *error)
{
    db::Connection catalogo = Catalogo();
    db::Transaction t(catalogo);
    if (!catalogo.isOpen() || !t.isActive()) {
        fallo(error, catalogo.lastError());
        return false;
    }
    const auto empresa = Leer(catalogo, codigo);
    // Only a firm marked in use is refused. A code without a row goes on, and the delete then
    // matches nothing.
    if (empresa && empresa->ESTADO == EnUso) {
        fallo(error, QStringLiteral("La empresa esta en uso y no se puede borrar"));
        return false;
    }
    if (!catalogo.exec(QStringLiteral("DELETE FROM T_EMPRESAS WHERE COD_EMP = ?"), {codigo})) {
        fallo(error, catalogo.lastError());
        return false;
    }
    // Connections kept for reuse would still hold the file open, and Windows does not normally
    // delete an open file.
    db::Connection::closeKept(BaseDatos(codigo));
    // The first file that cannot be removed ends the call before the commit, so the firm is still
    // listed and the deletion can be tried again.
    if (!os::removeFile(BaseDatos(codigo), error) || !os::removeFile(Configuracion(codigo), error) ||
        !os::removeFile(EnlaceDatos(codigo), error))
        return false;
    if (!t.commit()) {
        fallo(error, catalogo.lastError());
        return false;
    }
    return true;
}

}  // namespace Empresas
