#pragma once
// A print queue of the test run's private CUPS scheduler (started by
// scripts/test.sh): every job printed on it lands as a PDF file in a folder
// of the test, where the test reads it back. Each test makes its own queue,
// so tests running side by side never see each other's jobs.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testprint {

class ColaPdf {
public:
    // A queue called `nombre` followed by a suffix of its own; its sheet is
    // A4. Throws when there is no test scheduler.
    explicit ColaPdf(const QString &nombre);
    ~ColaPdf();  // removes the queue
    ColaPdf(const ColaPdf &) = delete;
    ColaPdf &operator=(const ColaPdf &) = delete;

    // The queue's name, as the program sees it among the installed printers.
    QString nombre() const { return nombre_; }

    // The queue refuses every new job from now on.
    void rechazar();

    // The PDF files of the first `cuantos` jobs, in the order they were
    // received; waits for them up to 30 s and fails the test on time-out.
    QStringList pdfs(int cuantos);
    // The copies job `n` (from 1, in order of arrival) asked for.
    int copias(int n);
    // The jobs received so far.
    int recibidos() const;

private:
    QString nombre_;
    QTemporaryDir carpeta_;
};

}  // namespace testprint
