/*
 * Gives a test its own CUPS queue and reads back what was printed on it. The constructor registers
 * the queue with a temporary folder as its device; the readers then poll that folder, because jobs
 * arrive asynchronously. Files are ordered by job number, so a job's position stands for its order
 * of arrival.
 */
#include "support/cola_pdf.h"

#include "support/pdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

namespace testprint {

namespace {

// The job files in the folder, by job number.
QStringList trabajos(const QString &carpeta)
{
    QStringList pdfs = QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    // Compares numbers, not text: as text, 10.pdf would sort before 9.pdf.
    std::sort(pdfs.begin(), pdfs.end(), [](const QString &a, const QString &b) {
        return a.section(u'.', 0, 0).toInt() < b.section(u'.', 0, 0).toInt();
    });
    for (QString &p : pdfs)
        p = QDir(carpeta).filePath(p);
    return pdfs;
}

// Runs a CUPS command; the failure's description, empty on success.
QString orden(const QStringList &argumentos) { return testpdf::runTool(argumentos.first(), argumentos.mid(1)); }

}  // namespace

ColaPdf::ColaPdf(const QString &nombre)
{
    const QString servidor = qEnvironmentVariable("MOSTRADOR_TEST_CUPS");
    if (servidor.isEmpty())
        throw std::runtime_error("MOSTRADOR_TEST_CUPS does not name the test print scheduler (run scripts/test.sh)");
    // Set before the first lpadmin call, so that the queue is created on the test scheduler.
    qputenv("CUPS_SERVER", servidor.toLocal8Bit());
    static std::atomic<int> contador{0};
    // The process ID separates test programs running at once; the counter separates queues within
    // one.
    nombre_ = QStringLiteral("%1-%2-%3").arg(nombre).arg(QCoreApplication::applicationPid()).arg(++contador);
    if (!carpeta_.isValid())
        throw std::runtime_error("no folder for the print queue");
    // After -p, -E enables the queue and makes it accept jobs; placed before it, it would ask for
    // encryption.
    const QString fallo = orden({QStringLiteral("lpadmin"), QStringLiteral("-p"), nombre_, QStringLiteral("-E"),
                                 QStringLiteral("-v"), QStringLiteral("pdf-folder:") + carpeta_.path(),
                                 QStringLiteral("-o"), QStringLiteral("media-default=iso_a4_210x297mm")});
    if (!fallo.isEmpty())
        throw std::runtime_error(fallo.toStdString());
}

// The folder member is destroyed after this body, so the queue goes before its folder does.
ColaPdf::~ColaPdf() { orden({QStringLiteral("lpadmin"), QStringLiteral("-x"), nombre_}); }

void ColaPdf::rechazar()
{
    const QString fallo = orden({QStringLiteral("cupsreject"), nombre_});
    EXPECT_TRUE(fallo.isEmpty()) << fallo.toStdString();
}

int ColaPdf::recibidos() const { return int(trabajos(carpeta_.path()).size()); }

QStringList ColaPdf::pdfs(int cuantos)
{
    QElapsedTimer reloj;
    reloj.start();
    while (recibidos() < cuantos && reloj.elapsed() < 30000)
        QThread::msleep(50);
    const QStringList todos = trabajos(carpeta_.path());
    EXPECT_GE(todos.size(), cuantos) << "jobs that never reached " << nombre_.toStdString();
    // After a time-out this list is shorter than asked, so callers must check its size.
    return todos.mid(0, cuantos);
}

int ColaPdf::copias(int n)
{
    const QStringList todos = pdfs(n);
    if (todos.size() < n)
        return 0;
    QString copias = todos.at(n - 1);
    // The copy count sits beside the PDF: job file 7.pdf has 7.copies. A missing or unreadable one
    // gives 0.
    copias.replace(QStringLiteral(".pdf"), QStringLiteral(".copies"));
    QFile f(copias);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
}

}  // namespace testprint
