#pragma once
// What a window implements to receive what a picker window hands back. Each
// picker calls the receiver set by the window that opened it, then unloads.

#include <QString>

// Receives the family chosen in the families window opened as a picker.
class ReceptorFamilia {
public:
    virtual ~ReceptorFamilia() = default;
    virtual void Recibir_Familia(const QString &nombre) = 0;
};
