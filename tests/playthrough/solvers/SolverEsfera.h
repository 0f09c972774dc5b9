// A player for the rotate-ball puzzle that looks at the sphere and moves the pointer: each frame it
// picks the free ball and free socket that are quickest to bring together, asks for a gentle spin
// that carries the socket under the ball (slow enough that held balls stay held), and turns that
// spin into the pointer movement of a drag, the way a player's hand would. When the pointer nears
// the edge of its box it lets go and grabs again in the middle. Positions are window pixels from
// the bottom-left corner (the engine's convention).
#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace puzzle_test {

struct EstadoEsfera {
    glm::vec3 centro{0.0f};
    glm::vec3 omega{0.0f};  // the sphere's angular velocity, world axes
    std::vector<glm::vec3> bolas;
    std::vector<bool> colocadas;
    std::vector<glm::vec3> zonas;
    std::vector<bool> zonasLibres;
};

class SolverEsfera {
public:
    struct Paso {
        glm::vec2 puntero{0.0f};
        bool down = false;
        bool up = false;
    };

    // The sphere's moment of inertia and angular drag as the asset build makes it (mass 70, radius
    // 1.9, drag 3): enough for the hand to know how hard to push.
    static constexpr float kInercia = 0.4f * 70.0f * 1.9f * 1.9f;
    static constexpr float kArrastre = 3.0f;
    // Spin asked for at most (rad/s) and how fast it closes on the target angle.
    static constexpr float kOmegaMax = 0.6f;
    static constexpr float kGanancia = 2.0f;
    static constexpr float kRespuesta = 0.25f;  // seconds to reach the spin asked for
    static constexpr float kPasoMax = 10.0f;    // pixels per frame at most
    // Frames spent on one pair before another is tried.
    static constexpr int kPaciencia = 60 * 12;

    explicit SolverEsfera(glm::vec2 centroPantalla = {960.0f, 540.0f}, glm::vec2 medioLado = {420.0f, 300.0f})
        : _centro(centroPantalla), _medio(medioLado), _puntero(centroPantalla) {}

    bool Resuelto(const EstadoEsfera& e) const {
        return !e.colocadas.empty() && std::all_of(e.colocadas.begin(), e.colocadas.end(), [](bool c) { return c; });
    }

    Paso Siguiente(const EstadoEsfera& e) {
        Paso p;
        p.puntero = _puntero;
        // Grabbing again: release, move to the middle, press (the press itself turns nothing).
        if (_fase == Fase::Suelta) {
            p.up = true;
            _fase = Fase::AlCentro;
            return p;
        }
        if (_fase == Fase::AlCentro) {
            _puntero = _centro;
            p.puntero = _puntero;
            _fase = Fase::Agarra;
            return p;
        }
        if (_fase == Fase::Agarra || _fase == Fase::Libre) {
            p.down = true;
            _fase = Fase::Arrastra;
            return p;
        }
        if (Resuelto(e)) return p;

        Elegir(e);
        glm::vec3 omegaDeseado(0.0f);
        if (_bola >= 0 && _zona >= 0) {
            const glm::vec3 s = glm::normalize(e.zonas[_zona] - e.centro);
            const glm::vec3 b = glm::normalize(e.bolas[_bola] - e.centro);
            omegaDeseado = OmegaHacia(s, b);
        }
        glm::vec3 par = kInercia * (kArrastre * omegaDeseado + (omegaDeseado - e.omega) / kRespuesta);
        // Torque per second from a drag: 60 x the pixels per frame (torque 50 per pixel, each frame's
        // push lasting one 0.02 s step, 60 frames a second).
        glm::vec2 d(-par.y / 60.0f, par.x / 60.0f);
        const float largo = glm::length(d);
        if (largo > kPasoMax) d *= kPasoMax / largo;
        const glm::vec2 siguiente = glm::round(_puntero + d);
        if (std::abs(siguiente.x - _centro.x) > _medio.x || std::abs(siguiente.y - _centro.y) > _medio.y) {
            _fase = Fase::Suelta;
            return p;
        }
        _puntero = siguiente;
        p.puntero = _puntero;
        return p;
    }

    int bola() const { return _bola; }
    int zona() const { return _zona; }

    // The turn that carries the surface point s onto b about an axis in the screen's plane (the only
    // axes a drag pushes): the axis at right angles to what separates them on screen, so that both
    // lie on one circle about it. The angle along that circle, signed.
    static glm::vec3 Eje(const glm::vec3& s, const glm::vec3& b) {
        glm::vec2 d(s.x - b.x, s.y - b.y);
        if (glm::length(d) < 1e-5f) d = glm::vec2(s.x, s.y);
        if (glm::length(d) < 1e-5f) d = glm::vec2(1.0f, 0.0f);
        d = glm::normalize(d);
        return {-d.y, d.x, 0.0f};
    }
    static float Angulo(const glm::vec3& s, const glm::vec3& b) {
        const glm::vec3 a = Eje(s, b);
        const glm::vec3 sp = s - a * glm::dot(a, s), bp = b - a * glm::dot(a, b);
        return std::atan2(glm::dot(a, glm::cross(sp, bp)), glm::dot(sp, bp));
    }
    static glm::vec3 OmegaHacia(const glm::vec3& s, const glm::vec3& b) {
        const float angulo = Angulo(s, b);
        const float rapidez = std::min(kOmegaMax, kGanancia * std::abs(angulo));
        return Eje(s, b) * (angulo < 0.0f ? -rapidez : rapidez);
    }

private:
    enum class Fase { Libre, Arrastra, Suelta, AlCentro, Agarra };

    void Elegir(const EstadoEsfera& e) {
        ++_frames;
        const bool valida = _bola >= 0 && _zona >= 0 && _bola < int(e.bolas.size()) && _zona < int(e.zonas.size()) &&
                            !e.colocadas[_bola] && e.zonasLibres[_zona];
        if (valida && _frames < kPaciencia) return;
        // Stuck on one pair for long: try another, if there is one.
        const glm::ivec2 descartada = valida ? glm::ivec2(_bola, _zona) : glm::ivec2(-1, -1);
        _frames = 0;
        _bola = _zona = -1;
        float mejor = 1e9f;
        for (int i = 0; i < int(e.bolas.size()); ++i) {
            if (e.colocadas[i]) continue;
            for (int k = 0; k < int(e.zonas.size()); ++k) {
                if (!e.zonasLibres[k]) continue;
                if (descartada.x == i && descartada.y == k) continue;
                const glm::vec3 s = glm::normalize(e.zonas[k] - e.centro);
                const glm::vec3 b = glm::normalize(e.bolas[i] - e.centro);
                const float coste = std::abs(Angulo(s, b));
                if (coste < mejor) {
                    mejor = coste;
                    _bola = i;
                    _zona = k;
                }
            }
        }
        if (_bola < 0 && valida) {
            _bola = descartada.x;
            _zona = descartada.y;
        }
    }

    glm::vec2 _centro, _medio, _puntero;
    Fase _fase = Fase::Libre;
    int _bola = -1, _zona = -1, _frames = 0;
};

}  // namespace puzzle_test
