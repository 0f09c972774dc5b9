#include "app/CargaPorPartes.h"

void CargaPorPartes::Paso(std::function<void()> trabajo) {
    _pasos.push_back(std::move(trabajo));
}

float CargaPorPartes::Siguiente() {
    if (Terminada()) return 1.0f;
    // Counted before the work: a slice that builds what removes this loader still ends the count.
    const std::size_t paso = _hechos++;
    if (_pasos[paso]) _pasos[paso]();
    return float(_hechos) / float(_pasos.size());
}
