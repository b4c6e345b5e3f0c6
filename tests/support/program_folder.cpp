/*
 * Gives a test a current directory of its own and raw access to the files in it. The old directory
 * is noted before the move, and the destructor goes back to it before dir_ is destroyed and
 * removes the folder.
 */
#include "support/program_folder.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

TempProgramFolder::TempProgramFolder() : previous_(QDir::currentPath())
{
    if (!dir_.isValid() || !QDir::setCurrent(dir_.path()))
        throw std::runtime_error("cannot make a temporary program folder");
}

TempProgramFolder::~TempProgramFolder() { QDir::setCurrent(previous_); }

void TempProgramFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    // A write that stores fewer bytes than asked counts as a failure too.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a test file");
}

QByteArray TempProgramFolder::read(const QString &name) const
{
    QFile f(file(name));
    // A file that does not open reads as empty, just like one without bytes.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
