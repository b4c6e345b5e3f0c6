#pragma once
// A pseudo-terminal in raw mode standing in for a serial port: what a program
// writes to its name is read back unchanged from the other end.

#include <QByteArray>
#include <QString>

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isOpen() const { return master_ >= 0; }
    // The device name a program opens, "/dev/pts/N".
    QString name() const { return name_; }
    // Up to `count` bytes, waiting at most two seconds for them.
    QByteArray read(int count);
    // Whether more bytes arrive within `ms` milliseconds.
    bool moreWithin(int ms);

private:
    int master_ = -1;
    int slave_ = -1;
    QString name_;
};
