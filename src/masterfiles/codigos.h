#pragma once
// Codes the master-file windows propose for a new row (the highest code plus
// one). Several stations may take the same proposal at once: the first save
// keeps it and the others move on to the next free code.

#include <QString>
#include <functional>
#include <optional>

namespace Codigos {

// Writes a new row under `codigo`. When `escribir` is refused, `codigo` is the
// code the window proposed (`propuesto`) and `enUso` finds it taken now,
// another station saved under it in the meantime: the next proposal of
// `siguiente` is taken and the write tried again. A code the user typed is
// never replaced. Returns the code written; nullopt when the write is refused
// for any other reason (what `escribir` left is the error) or no further code
// can be had.
template <class Codigo>
std::optional<Codigo> Grabar_Con_Codigo_Libre(Codigo codigo, bool propuesto,
                                              const std::function<bool(const Codigo &)> &escribir,
                                              const std::function<bool(const Codigo &)> &enUso,
                                              const std::function<std::optional<Codigo>()> &siguiente)
{
    // Each turn another station won the race; a handful of turns is plenty.
    for (int intento = 0; intento < 20; ++intento) {
        if (escribir(codigo))
            return codigo;
        if (!propuesto || !enUso(codigo))
            return std::nullopt;
        const auto otro = siguiente();
        if (!otro || *otro == codigo)
            return std::nullopt;
        codigo = *otro;
        propuesto = true;
    }
    return std::nullopt;
}

// What the window tells the user when the new row got another code than the
// one shown while typing it.
QString Aviso_Codigo_Cambiado(const QString &propuesto, const QString &grabado);

}  // namespace Codigos
