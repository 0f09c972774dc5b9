// The game built a slice at a time between frames, so that the loading screen keeps drawing (its
// icon turns, its percentage climbs) instead of freezing for seconds: each call runs the next slice
// and reports the share done. Slices are counted, not timed, so a headless run stays the same.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class CargaPorPartes {
public:
    // Adds a slice; they run in the order added.
    void Paso(std::function<void()> trabajo);
    // Runs the next slice and returns the share of slices done (1 once all have run, and after).
    float Siguiente();
    bool Terminada() const { return _hechos >= _pasos.size(); }
    std::size_t Pasos() const { return _pasos.size(); }

private:
    std::vector<std::function<void()>> _pasos;
    std::size_t _hechos = 0;
};
