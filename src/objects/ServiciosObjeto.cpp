/*
 * Tests the service pointers in turn and joins the names of the null ones; the comma goes in
 * before a name once another precedes it.
 */
#include "objects/ServiciosObjeto.h"

#include "audio/SoundManager.h"
#include "objects/PoolManager.h"

std::string ServiciosObjeto::Faltas() const {
    std::string faltas;
    auto falta = [&faltas](bool wired, const char* name) {
        if (wired) return;
        if (!faltas.empty()) faltas += ", ";
        faltas += name;
    };
    falta(escenario != nullptr, "escenario");
    falta(static_cast<bool>(sonido), "sonido");
    falta(static_cast<bool>(pool), "pool");
    return faltas;
}
