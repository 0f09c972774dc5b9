#!/usr/bin/env python3
"""Builds the shipped level (assets/Levels/dataf.json and datap.json).

The level is authored here as code so that depths stay consistent: every
object is placed by panel order and posZ, and the helpers below compute the
depth at which the character meets it. Deterministic: same script, same bytes.
Run: python3 tools/levelgen/levelgen.py [--report]
"""
import json
import math
import os
import sys

N_PANELS = 170

# ActionData.ACTION_TYPE
TURN_ON, TURN_OFF, CAN_MOVE_SIDES, TRIGGER_PUERTA = 0, 1, 2, 3
CAN_ROTATE_LEFT, CAN_ROTATE_RIGHT, CAN_ROTATE_BOTH, CHANGE_STATE = 4, 5, 6, 7
CAN_MOVE_LEFT, CAN_MOVE_RIGHT, PICK_BALL, START_PUZZLE = 8, 9, 10, 11
CHECK_TUTORIAL, TRIGGER_GROUP, TURN_SCENERY, TRIGGER_TRIPLE = 12, 13, 14, 15
TRIGGER_MUSIC, PLAY_TRIGGER_MUSIC, TRIGGER, SET_INACTIVE = 16, 17, 18, 19
PLAY_OFF_VOICE, TRIGGER_GOTO_PALO, TURN_ARO = 20, 21, 22
TRIGGER_PUERTA_CARA, PICK_FRAGMENT, ENTER_LOOP, END_LOOP, EXIT_LOOP = 24, 25, 26, 27, 28
PICK_FRAGMENTO_CLONES, PALOBOLA_ENABLED_CLONES, END_LETHE, END_MNEMOSYNE = 31, 32, 33, 34
ALWAYS, ONCE = 0, 1

# BotonData.TIPO
PULSADOR, INTERRUPTOR, INTERRUPTOR_LUZ, LOSETA, NOTA_MUSICA = 0, 1, 2, 3, 4
ENTRADA, SALIDA, FRAGMENTO = 5, 6, 7
# edges (BotonData.ROT_POS)
SUELO, DERECHA, TECHO, IZQUIERDA = 0, 90, 180, 270
# LimiteData.SENTIDO
NONE, DELANTE, DETRAS = -1, 0, 1
# PuertaData.CIERRE
ARRIBA, ESCALA, LADOS = 0, 4, 5
# PuzzleData.TYPE
ROTATION, UNRAVEL, CONNECT_LINES, LIGHTS_OUT, STOP_AT_TIME, ROTATE_BALL = 0, 1, 2, 3, 4, 5

SPRITES = {
    PULSADOR: ("pulsador", "pulsador_pulsado"),
    INTERRUPTOR: ("interruptor", "interruptor_pulsado"),
    INTERRUPTOR_LUZ: ("interruptor_luz", "interruptor_luz_encendido"),
    LOSETA: ("baldosa", "baldosa_pulsada"),
    NOTA_MUSICA: ("", ""),
    ENTRADA: ("teleport_entrada", "teleport_entrada"),
    SALIDA: ("teleport_salida", "teleport_salida"),
    FRAGMENTO: ("fragmento_recuerdo", "fragmento_recuerdo"),
}


def A(kind, target="", data="", repeat=ALWAYS):
    return {"type": kind, "target": target, "repeat": repeat, "data": data, "triggered": False}


def vec(x=0.0, y=0.0, z=0.0):
    return {"x": x, "y": y, "z": z}


# Depths, as the stage computes them (see docs/LEVEL_JOURNEY.md).
def button_z(order, pos_z):
    b = pos_z - 1
    if b < 0:
        f = 0.65 * b
    elif b == 0:
        f = 0.0
    elif b <= 0.7:
        f = 0.9 * b
    elif b <= 7:
        f = b
    else:
        f = 1.1 * b
    return 2 * (order - 1) - 2.46 + f


def door_z(order, pos_z):
    return pos_z + 2 * (order - 1) - 1.5


def post_z(order, pos_z):
    return pos_z + 2 * (order - 1) - 3.55


FEET_Y = 4.6


def limit_range(order, pos_z, sentido):
    """Depth interval in which a limit's box meets the feet (feet at y = -4.6)."""
    a = (2 - pos_z) * 0.5
    r = 7 * a + 3
    shift = {DELANTE: 0.5, DETRAS: -0.5}.get(sentido, 0.0)
    lo_y = FEET_Y - 0.01 + shift - 0.75  # |y| of the limit when the box top reaches the feet
    hi_y = FEET_Y + 0.01 + shift + 0.75
    lo = 2 * order - 4 + math.log2(lo_y / r)
    hi = 2 * order - 4 + math.log2(hi_y / r)
    return lo, hi


# The drawn height (units) and pivot of the sprites of objects that grant a side step or a turn,
# as tools/assetgen draws them; levellint measures the windows against the built sprites.
SPRITE_BOXES = {
    "baldosa_lados": (1.0, 0.0),
    "baldosa_giro": (1.0, 0.0),
    "pulsador_aro": (1.25, 0.0),
    "pulsador_rueda": (1.25, 0.0),
}
GRANTS = (CAN_MOVE_SIDES, CAN_ROTATE_LEFT, CAN_ROTATE_RIGHT, CAN_ROTATE_BOTH, CAN_MOVE_LEFT,
          CAN_MOVE_RIGHT, TURN_SCENERY, TURN_ARO)
# A player walks, stops roughly and presses Left or Right: an object that grants that reacts over
# this depth (levellint fails a level below 0.6).
GRANT_WINDOW = 0.7


def button_window(order, pos_z, sprite_h, pivot_y, mult=1.0, offset=0.0):
    """Depth interval in which a button's hit box meets the feet (see levellint's LevelGeometry)."""
    a = (2 - pos_z) * 0.5
    r = 7 * a + 3
    drawn = (a + 0.4) * sprite_h
    centre = r - drawn * (0.5 - pivot_y)
    half = 0.5 * drawn * mult
    lo = 2 * order - 4 + math.log2((FEET_Y - 0.01 + offset) / (centre + half))
    far = centre - half
    hi = 2 * order - 4 + math.log2((FEET_Y + 0.01 + offset) / far) if far > 0 else math.inf
    return lo, hi


def forgiving_height(order, pos_z, sprite_h, pivot_y, window=GRANT_WINDOW):
    """The heightMultiplier that makes the box react over `window` depth units, centred on the drawn
    sprite (so the drawing order against the character does not move)."""
    lo_m, hi_m = 1.0, 20.0
    for _ in range(60):
        m = 0.5 * (lo_m + hi_m)
        lo, hi = button_window(order, pos_z, sprite_h, pivot_y, m)
        if hi - lo < window:
            lo_m = m
        else:
            hi_m = m
    return round(hi_m, 3)


class Level:
    def __init__(self, n):
        self.panels = [None] * n
        self.puzzles = []

    def panel(self, order, pid, resonance=1, rotation=0):
        assert self.panels[order - 1] is None, order
        self.panels[order - 1] = {
            "id": pid, "resonance": resonance, "objetos": [], "puerta": [], "limites": [],
            "palos": [], "rotation": rotation, "triggers": [], "tripleTrigger": [],
            "musicTrigger": [], "soundZones": [], "aroDatas": [], "loopData": [],
        }
        return self.panels[order - 1]

    def p(self, order):
        return self.panels[order - 1]

    def button(self, order, name, tipo, pos_z, pos_x=0.0, edge=SUELO, actions=(), sprite=None,
               extra="", group="", clip="", sombra=True, height=1.0):
        normal, pressed = SPRITES[tipo] if sprite is None else (sprite, sprite + "_pulsado")
        rec = {
            "name": name, "tipo": tipo, "baseRotationZ": edge, "sombraAnimada": sombra,
            "spriteNormal": normal, "spritePulsado": pressed, "posZ": pos_z, "posX": pos_x,
            "actions": list(actions), "heightMultiplier": height, "hitOffsetY": 0.0,
            "audioClipKey": clip, "audioLoop": True, "groupId": group, "extraData": extra,
            "pulsado": False, "inactive": False,
        }
        self.p(order)["objetos"].append(rec)
        return rec

    def note(self, order, name, nota, pos_z, pos_x=0.0, actions=()):
        return self.button(order, name, NOTA_MUSICA, pos_z, pos_x, actions=actions,
                           extra=json.dumps({"nota": nota}), sombra=False)

    def entrance_simple(self, order, name, pos_z, exit_no, edge=SUELO, slow=False, pos_x=0.0):
        extra = {"tipo": "sencillo", "id_salida": exit_no}
        if slow:
            extra["lento"] = True
        return self.button(order, name, ENTRADA, pos_z, pos_x, edge, extra=json.dumps(extra),
                           clip="zumbido_teleport", sombra=False)

    def entrance_choice(self, order, name, pos_z, destinos, edge=SUELO):
        extra = {"tipo": "destinos", "destinos": [
            {"condicionesOn": on, "condicionesOff": off, "id_salida": n} for on, off, n in destinos]}
        return self.button(order, name, ENTRADA, pos_z, 0.0, edge, extra=json.dumps(extra),
                           clip="zumbido_teleport", sombra=False)

    def exit(self, order, name, pos_z, number, edge=SUELO):
        return self.button(order, name, SALIDA, pos_z, 0.0, edge, extra=str(number), sombra=False)

    def fragment(self, order, name, pos_z, pos_x=0.0, edge=SUELO, extra_actions=()):
        return self.button(order, name, FRAGMENTO, pos_z, pos_x, edge,
                           actions=[A(PICK_FRAGMENT)] + list(extra_actions), sombra=False)

    def door(self, order, name, cierre, pos_z, sprite, sprite2="", on=(), off=(), puzzle="",
             clip=""):
        rec = {
            "name": name, "cierre": cierre, "spriteNormal": sprite, "spriteNormalDos": sprite2,
            "posZ": pos_z, "posX": 0.0, "triggerOn": list(on), "triggerOff": list(off),
            "puzzleAsociado": puzzle, "audioClipKey": clip, "audioLoop": True,
            "lposvector": vec(), "lrotvector": vec(), "lscalvector": vec(1, 1, 1),
            "cerrada": True, "abriertaPrimeraVez": False,
        }
        assert not self.p(order)["puerta"], order
        self.p(order)["puerta"].append(rec)
        return rec

    def limit(self, order, pos_z, sentido=NONE, actions=(), rot=SUELO):
        rec = {"posZ": pos_z, "sentido": sentido, "rotacion": rot, "actions": list(actions)}
        self.p(order)["limites"].append(rec)
        return "Limite_%d_%d" % (order - 1, len(self.p(order)["limites"]) - 1)

    def voice(self, order, pos_z, line):
        return self.limit(order, pos_z, NONE, [A(PLAY_OFF_VOICE, str(line), repeat=ONCE)])

    def post(self, order, name, pos_z, pos_x=0.0, rot=SUELO, pick=True, clip=""):
        self.p(order)["palos"].append({
            "name": name, "rotation": rot, "spriteBasePalo": "palo_bola2", "posZ": pos_z,
            "posX": pos_x, "audioClipKey": clip, "audioLoop": True, "activo": False,
            "recogido": False})
        if pick:
            self.limit(order, pos_z, NONE, [A(PICK_BALL, name)], rot)

    def trigger(self, order, name, conditions, actions, conditions_off=()):
        self.p(order)["triggers"].append({
            "name": name, "conditions": list(conditions), "conditionsOff": list(conditions_off),
            "actions": list(actions), "active": True, "triggered": False})

    def music(self, order, name, melody, actions, pos_z=1.0):
        self.p(order)["musicTrigger"].append({
            "name": name, "conditions": list(melody), "actions": list(actions), "posZ": pos_z,
            "posX": 0.0, "triggered": False})

    def triple(self, order, name, sets, actions):
        rec = {"name": name, "actions": list(actions)}
        spots = [vec(-5.0, 8.5, 0.0), vec(0.0, 9.5, 0.0), vec(5.0, 8.5, 0.0)]
        for i, members in enumerate(sets, start=1):
            rec["png%d" % i] = "triple_marca_%d" % i
            rec["conditions%d" % i] = list(members)
            rec["position%d" % i] = spots[i - 1]
            rec["triggered%d" % i] = False
        self.p(order)["tripleTrigger"].append(rec)

    def zone(self, order, name, pos_z, clip, pos_x=0.0):
        self.p(order)["soundZones"].append({
            "name": name, "posZ": pos_z, "posX": pos_x, "audioClipKey": clip, "audioLoop": True})

    def ring(self, order, name, actions, normal=True, rot=180.0):
        self.p(order)["aroDatas"].append({
            "name": name, "actions": list(actions), "isNormal": normal, "rot": rot,
            "inactive": False})

    def puzzle(self, pid, kind, balls, door, marks=("", "", "", "")):
        self.puzzles.append({
            "id": pid, "type": kind, "requiredBalls": balls, "puertaAsociada": door,
            "solved": False, "solved1": False, "solved2": False, "pos1Off": marks[0],
            "pos1On": marks[1], "pos2Off": marks[2], "pos2On": marks[3], "ballsPositioned": 0})

    # A tile that lets the character step aside, with switches on the chosen sides.
    def side_tile(self, order, name, pos_z, grant=CAN_MOVE_SIDES, edge=SUELO, tutorial=False):
        actions = [A(grant)]
        if tutorial:
            actions.append(A(CHECK_TUTORIAL, "3"))
        return self.button(order, name, LOSETA, pos_z, 0.0, edge, actions, sprite="baldosa_lados")


def build():
    L = Level(N_PANELS)
    CLOSE, OPEN = 0, 1

    # ---- 1-6 awakening: walk, jump; heartbeats slow down by themselves ----
    for k in range(1, 7):
        L.panel(k, "despertar_%02d" % k, CLOSE)
    L.button(4, "pulsador_palo_salto", PULSADOR, 1.0, actions=[A(TURN_ON, "palo_salto_5")])
    L.limit(5, 0.3, NONE, [A(CHECK_TUTORIAL, "2", repeat=ONCE)])
    # stepping on the tile puts the ball out again: jump over it
    L.button(5, "baldosa_trampa_5", LOSETA, 1.0, actions=[A(TURN_OFF, "palo_salto_5")],
             sprite="baldosa_trampa")
    L.post(5, "palo_salto_5", 1.8)

    # ---- 7 first door ----
    L.panel(7, "primera_puerta_07", CLOSE)
    L.voice(7, 0.1, 3)
    L.button(7, "interruptor_7", INTERRUPTOR, 0.5, actions=[A(TRIGGER_PUERTA, "PUERTA_7")])
    L.door(7, "PUERTA_7", ARRIBA, 1.0, "puerta_madera", on=["interruptor_7"],
           clip="puerta_respira")

    # ---- 8-11 side steps ----
    for k in range(8, 12):
        L.panel(k, "pasillo_lados_%02d" % k, CLOSE)
    L.voice(8, 1.7, 4)
    L.side_tile(9, "baldosa_lados_9", 1.0, tutorial=True)
    L.button(9, "interruptor_izq_9", INTERRUPTOR, 1.0, -1.0,
             actions=[A(TRIGGER_PUERTA, "puerta_lados_10")])
    L.button(9, "interruptor_der_9", INTERRUPTOR, 1.0, 1.0,
             actions=[A(TRIGGER_PUERTA, "puerta_lados_10")])
    L.door(10, "puerta_lados_10", ARRIBA, 1.0, "puerta_madera",
           on=["interruptor_izq_9", "interruptor_der_9"])

    # ---- 12-20 lights: two light groups, the stage quarter turn, first ball, first memory ----
    for k in range(12, 21):
        L.panel(k, "sala_luces_%02d" % k, OPEN)
    L.voice(12, 1.0, 5)
    lamps1 = ["luz_1a", "luz_1b", "luz_1c"]
    for i, (lamp, pz) in enumerate(zip(lamps1, (0.4, 1.0, 1.6))):
        L.button(15, lamp, INTERRUPTOR_LUZ, pz, edge=TECHO, group="LUCES_1", sombra=False,
                 actions=[A(TRIGGER_GROUP), A(TRIGGER_PUERTA, "puerta_luces_16")],
                 clip="zumbido_luz" if i == 1 else "")
    L.button(14, "interruptor_luz_1a", INTERRUPTOR, 0.5, actions=[A(CHANGE_STATE, "luz_1a")])
    L.side_tile(14, "baldosa_lados_14", 1.5)
    L.button(14, "interruptor_luz_1b", INTERRUPTOR, 1.5, -1.0, actions=[A(CHANGE_STATE, "luz_1b")])
    L.button(15, "interruptor_luz_1c", INTERRUPTOR, 0.8, actions=[A(CHANGE_STATE, "luz_1c")])
    L.door(16, "puerta_luces_16", ARRIBA, 1.0, "puerta_madera", on=lamps1)
    lamps2 = ["luz_2a", "luz_2b", "luz_2c"]
    for lamp, pz in zip(lamps2, (0.4, 1.0, 1.6)):
        L.button(18, lamp, INTERRUPTOR_LUZ, pz, edge=TECHO, group="LUCES_2", sombra=False,
                 actions=[A(TRIGGER_GROUP), A(TRIGGER_PUERTA, "puerta_luces_19")])
    L.button(17, "interruptor_luz_2a", INTERRUPTOR, 1.0, actions=[A(CHANGE_STATE, "luz_2a")])
    L.button(17, "interruptor_luz_2b", INTERRUPTOR, 1.6, actions=[A(CHANGE_STATE, "luz_2b")])
    # the third switch is on the left wall: turn the stage to reach it
    L.button(18, "baldosa_giro_18", LOSETA, 0.6, sprite="baldosa_giro",
             actions=[A(CAN_ROTATE_LEFT), A(CHECK_TUTORIAL, "4")])
    L.button(18, "baldosa_giro_18_izq", LOSETA, 0.6, edge=IZQUIERDA, sprite="baldosa_giro",
             actions=[A(CAN_ROTATE_RIGHT)])
    L.button(18, "interruptor_luz_2c", INTERRUPTOR, 1.3, edge=IZQUIERDA,
             actions=[A(CHANGE_STATE, "luz_2c")])
    L.door(19, "puerta_luces_19", ARRIBA, 1.0, "puerta_madera", on=lamps2)
    L.button(20, "pulsador_palo_luces", PULSADOR, 1.4, actions=[A(TURN_ON, "palo_luces_20")])
    L.post(20, "palo_luces_20", 1.9)
    L.fragment(20, "fragmento_1", 0.6)

    # ---- 21-27 the eye ----
    for k in range(21, 28):
        L.panel(k, "sala_ojo_%02d" % k, OPEN)
    L.zone(23, "caras_23_murmullo", 1.0, "murmullo_caras")
    for edge, tag in ((SUELO, "suelo"), (IZQUIERDA, "izq"), (DERECHA, "der"), (TECHO, "techo")):
        L.button(25, "baldosa_giro_ojo_" + tag, LOSETA, 0.6, edge=edge, sprite="baldosa_giro",
                 actions=[A(CAN_ROTATE_BOTH)])
    ojo = ["boton_ojo_suelo", "boton_ojo_izq", "boton_ojo_der"]
    for name, edge in zip(ojo, (SUELO, IZQUIERDA, DERECHA)):
        L.button(25, name, INTERRUPTOR, 1.5, edge=edge, sprite="boton_ojo",
                 actions=[A(TRIGGER, "trigger_ojo")])
    L.trigger(25, "trigger_ojo", ojo, [A(TURN_ON, "Puerta_Ojo")])
    L.door(26, "Puerta_Ojo", ESCALA, 1.0, "puerta_ojo", clip="latido_ojo")

    # ---- 28-34 faces ----
    for k in range(28, 35):
        L.panel(k, "sala_caras_%02d" % k, OPEN)
    L.voice(29, 1.0, 14)
    rings = ["aros_cara/aro_cara%d" % i for i in range(1, 5)]
    faces = ["trigger_CarasPerro_%d" % i for i in range(1, 5)]
    # the four faces: where the symbol of each ring must point (see the journey notes)
    wanted = [
        ("NORMAL", "DERECHA", "BOCABAJO", "IZQUIERDA"),
        ("IZQUIERDA", "BOCABAJO", "DERECHA", "NORMAL"),
        ("DERECHA", "NORMAL", "IZQUIERDA", "BOCABAJO"),
        ("BOCABAJO", "DERECHA", "NORMAL", "IZQUIERDA"),
    ]
    for i, (ring, start) in enumerate(zip(rings, (90.0, 180.0, 270.0, 0.0))):
        L.ring(31, ring, [A(TRIGGER, t) for t in faces], normal=False, rot=start)
    for n, (face, want) in enumerate(zip(faces, wanted), start=1):
        acts = [A(TRIGGER_PUERTA_CARA, face)]
        if n == 4:
            acts.append(A(TURN_ON, "palo_caras_32"))
        L.trigger(31, face, [r + w for r, w in zip(rings, want)], acts)
    for i, (order, pz) in enumerate(((30, 0.3), (30, 1.5), (31, 0.3), (31, 1.5)), start=1):
        L.button(order, "pulsador_aro_cara%d" % i, PULSADOR, pz, sprite="pulsador_aro",
                 actions=[A(TURN_ARO, rings[i - 1])])
    L.door(31, "PuertaPulpo", ARRIBA, 1.0, "puerta_pulpo", clip="respiracion_pulpo")
    L.post(32, "palo_caras_32", 1.4)
    L.limit(34, 0.6, DELANTE, [A(START_PUZZLE, "puzzle_pulpo")])
    L.door(34, "PUERTA_PUZZLE_PULPO", LADOS, 1.0, "puerta_lados_der", "puerta_lados_izq",
           puzzle="puzzle_pulpo")
    L.puzzle("puzzle_pulpo", ROTATION, 2, "PUERTA_PUZZLE_PULPO",
             ("marca_pulpo_1_off", "marca_pulpo_1_on", "marca_pulpo_2_off", "marca_pulpo_2_on"))

    # ---- 35-37 passage: second memory, a far post shown ----
    for k in range(35, 38):
        L.panel(k, "pasaje_%02d" % k, CLOSE)
    L.fragment(35, "fragmento_2", 1.6)
    L.button(36, "interruptor_ver_palo", INTERRUPTOR, 1.0, actions=[A(TRIGGER, "trigger_palo_39")])
    L.trigger(36, "trigger_palo_39", ["interruptor_ver_palo"],
              [A(TURN_ON, "PALO_39"), A(TRIGGER_GOTO_PALO, "PALO_39")])

    # ---- 38-72 notes ----
    for k in range(38, 73):
        L.panel(k, "sala_notas_%02d" % k, OPEN)
    L.p(71)["id"] = "rueda_71"
    L.voice(38, 1.0, 10)
    L.post(39, "PALO_39", 1.0, clip="brillo_palo")
    # melody 1: walk forward over do, mi, sol
    L.button(40, "pista_melodia_1", PULSADOR, 0.3, sprite="pulsador_pista",
             actions=[A(PLAY_TRIGGER_MUSIC, "melodia_1")])
    m1 = [("nota_do_40", "do", 40, 1.3), ("nota_mi_41", "mi", 41, 0.3),
          ("nota_sol_41", "sol", 41, 1.3)]
    for name, nota, order, pz in m1:
        L.note(order, name, nota, pz, actions=[A(TRIGGER_MUSIC, "melodia_1")])
    L.music(41, "melodia_1", [m[0] for m in m1],
            [A(TURN_ON, "palo_melodia_42")] + [A(SET_INACTIVE, m[0]) for m in m1])
    L.post(42, "palo_melodia_42", 1.4)
    # melody 2: the same walk backwards (do5, la, fa)
    L.button(44, "pista_melodia_2", PULSADOR, 0.2, sprite="pulsador_pista",
             actions=[A(PLAY_TRIGGER_MUSIC, "melodia_2")])
    m2 = [("nota_fa_44", "fa", 44, 1.2), ("nota_la_45", "la", 45, 0.2),
          ("nota_do5_45", "do5", 45, 1.2)]
    for name, nota, order, pz in m2:
        L.note(order, name, nota, pz, actions=[A(TRIGGER_MUSIC, "melodia_2")])
    L.music(45, "melodia_2", [m[0] for m in reversed(m2)],
            [A(TURN_ON, "puerta_notas_46")] + [A(SET_INACTIVE, m[0]) for m in m2])
    L.door(46, "puerta_notas_46", ARRIBA, 1.0, "puerta_madera")
    L.voice(48, 1.0, 18)
    L.zone(49, "agua_lejana_49", 1.0, "agua_lejana", -1.0)
    # a normal ring: upright opens the door and lights a post
    L.button(50, "pulsador_aro_50", PULSADOR, 1.0, sprite="pulsador_aro",
             actions=[A(TURN_ARO, "aro_notas_51")])
    L.ring(51, "aro_notas_51", [A(TRIGGER, "trigger_aro_51")])
    L.trigger(51, "trigger_aro_51", ["aro_notas_51"],
              [A(TURN_ON, "puerta_aro_52"), A(TURN_ON, "palo_aro_53")])
    L.door(52, "puerta_aro_52", ARRIBA, 1.0, "puerta_madera")
    L.post(53, "palo_aro_53", 1.4)
    L.fragment(56, "fragmento_3", 1.2)
    L.limit(66, 0.6, DELANTE, [A(START_PUZZLE, "puzzle_lineas")])
    L.door(66, "puerta_puzzle_lineas", ARRIBA, 1.0, "puerta_puzzle")
    L.puzzle("puzzle_lineas", CONNECT_LINES, 2, "puerta_puzzle_lineas")
    # triple trigger: three pairs of side buttons, each pair one set
    L.side_tile(67, "baldosa_lados_67", 1.0)
    L.side_tile(68, "baldosa_lados_68a", 0.3)
    L.side_tile(68, "baldosa_lados_68b", 1.5)
    tri = {}
    for order, tile, pz in ((67, "67", 1.0), (68, "68a", 0.3), (68, "68b", 1.5)):
        for side, x in (("izq", -1.0), ("der", 1.0)):
            name = "triple_%s_%s" % (tile, side)
            tri[(tile, side)] = name
            L.button(order, name, PULSADOR, pz, x, sprite="pulsador_triple",
                     actions=[A(TRIGGER_TRIPLE, "triple_69")])
    L.triple(69, "triple_69", [
        [tri[("67", "izq")], tri[("68b", "der")]],
        [tri[("67", "der")], tri[("68a", "izq")]],
        [tri[("68a", "der")], tri[("68b", "izq")]],
    ], [A(TURN_ON, "palo_triple_69")])
    L.post(69, "palo_triple_69", 1.6)
    # the wheel: turning panel 71 moves its wall aside and brings its left wall down
    L.button(70, "pulsador_rueda_70", PULSADOR, 1.0, sprite="pulsador_rueda",
             actions=[A(TURN_SCENERY, "rueda_71"), A(TURN_ON, "palo_rueda_71")])
    L.limit(71, 0.3, DELANTE)
    L.post(71, "palo_rueda_71", 1.0, rot=IZQUIERDA)
    L.zone(71, "engranaje_71", 1.0, "engranaje_rueda")

    # ---- 73-81 passage: lights-out puzzle, line 17 ----
    for k in range(73, 82):
        L.panel(k, "pasaje_%02d" % k, CLOSE)
    L.limit(77, 0.6, DELANTE, [A(START_PUZZLE, "puzzle_luces")])
    L.door(77, "puerta_puzzle_luces", ARRIBA, 1.0, "puerta_puzzle")
    L.puzzle("puzzle_luces", LIGHTS_OUT, 3, "puerta_puzzle_luces")
    L.voice(78, 1.6, 17)

    # ---- 82-125 teleports ----
    for k in range(82, 126):
        L.panel(k, "sala_teleport_%03d" % k, OPEN)
    L.voice(82, 1.0, 22)
    L.entrance_simple(83, "tele_83", 0.6, 1, slow=True)
    L.limit(84, 0.5, DELANTE)
    L.exit(84, "salida_1", 1.5, 1)
    # the triangle door: light 1, 3 and 5
    for order, pz, left, right in ((85, 0.4, 1, 6), (85, 1.4, 2, 5), (86, 0.3, 3, 4)):
        L.side_tile(order, "baldosa_triang_%d%d" % (left, right), pz)
        for n, x in ((left, -1.0), (right, 1.0)):
            L.button(order, "%d_TRIANG" % n, PULSADOR, pz, x, sprite="pulsador_triang",
                     actions=[A(TRIGGER_PUERTA, "PUERTA_86")])
    L.door(86, "PUERTA_86", ARRIBA, 1.2, "puerta_86",
           on=["1_TRIANG", "3_TRIANG", "5_TRIANG"], off=["2_TRIANG", "4_TRIANG", "6_TRIANG"])
    L.entrance_simple(88, "tele_88", 1.0, 2)
    L.limit(89, 0.4, DELANTE)
    # ceiling
    L.exit(92, "salida_2", 0.5, 2, edge=TECHO)
    L.exit(92, "salida_3", 1.5, 3, edge=TECHO)
    L.side_tile(93, "baldosa_lados_techo_93", 0.4, edge=TECHO)
    L.button(93, "interruptor_techo_93", INTERRUPTOR, 0.4, 1.0, edge=TECHO)
    L.entrance_choice(94, "tele_techo_94", 1.0, [
        (["interruptor_techo_93"], [], 4),
        ([], ["interruptor_techo_93"], 3),
    ], edge=TECHO)
    L.limit(95, 0.5, DELANTE, rot=TECHO)
    # right wall
    L.exit(104, "salida_4", 0.5, 4, edge=DERECHA)
    L.button(105, "interruptor_r105", INTERRUPTOR, 0.8, edge=DERECHA,
             actions=[A(TURN_ON, "PALO_r106")])
    L.post(106, "PALO_r106", 0.8, rot=DERECHA, clip="brillo_palo")
    L.entrance_simple(107, "tele_r107", 0.8, 5, edge=DERECHA)
    L.limit(108, 0.4, DELANTE, rot=DERECHA)
    # left wall
    L.exit(109, "salida_5", 0.5, 5, edge=IZQUIERDA)
    L.button(109, "interruptor_r109", INTERRUPTOR, 1.5, edge=IZQUIERDA,
             actions=[A(TURN_ON, "PALO_r110")])
    L.post(110, "PALO_r110", 0.8, rot=IZQUIERDA, clip="brillo_palo")
    L.entrance_simple(111, "tele_r111", 0.8, 6, edge=IZQUIERDA)
    L.limit(112, 0.4, DELANTE, rot=IZQUIERDA)
    # floor again
    L.exit(113, "salida_6", 0.5, 6)
    L.side_tile(114, "baldosa_lados_114", 0.4)
    L.button(114, "interruptor_tele_114", INTERRUPTOR, 0.4, -1.0,
             actions=[A(TURN_ON, "PALO_PUZZLE_TELE")])
    L.post(115, "PALO_PUZZLE_TELE", 0.8, clip="brillo_palo")
    L.zone(116, "reloj_116", 1.0, "reloj_tictac", 1.0)
    L.limit(117, 0.6, DELANTE, [A(START_PUZZLE, "puzzle_tiempo")])
    L.door(117, "puerta_puzzle_tiempo", ARRIBA, 1.0, "puerta_puzzle")
    L.puzzle("puzzle_tiempo", STOP_AT_TIME, 3, "puerta_puzzle_tiempo")
    L.entrance_simple(118, "tele_118", 1.5, 7)
    L.limit(119, 0.3, DELANTE)
    L.exit(119, "salida_7", 1.5, 7, edge=TECHO)
    L.button(120, "interruptor_r119", INTERRUPTOR, 0.3, edge=TECHO,
             actions=[A(TURN_ON, "PALO_r119")])
    L.post(120, "PALO_r119", 1.2, rot=TECHO, clip="brillo_palo")
    L.entrance_simple(121, "tele_r121", 0.8, 8, edge=TECHO)
    L.limit(122, 0.3, DELANTE, rot=TECHO)
    L.exit(122, "salida_8", 1.5, 8)
    L.voice(123, 1.0, 23)
    L.fragment(124, "fragmento_4", 1.4)

    # ---- 126-158 return: everything combined ----
    for k in range(126, 159):
        L.panel(k, "vuelta_%03d" % k, OPEN)
    L.p(144)["id"] = "sala_giro_144"
    L.button(127, "pista_melodia_4", PULSADOR, 1.0, sprite="pulsador_pista",
             actions=[A(PLAY_TRIGGER_MUSIC, "melodia_4")])
    L.note(128, "nota_re_128", "re", 0.4, actions=[A(TRIGGER_MUSIC, "melodia_4")])
    L.side_tile(128, "baldosa_lados_128", 1.4)
    L.note(128, "nota_fa_128", "fa", 1.4, -1.0, actions=[A(TRIGGER_MUSIC, "melodia_4")])
    L.note(129, "nota_la_129", "la", 0.4, actions=[A(TRIGGER_MUSIC, "melodia_4")])
    L.music(129, "melodia_4", ["nota_re_128", "nota_fa_128", "nota_la_129"],
            [A(TURN_ON, "palo_vuelta_130"), A(SET_INACTIVE, "nota_re_128"),
             A(SET_INACTIVE, "nota_fa_128"), A(SET_INACTIVE, "nota_la_129")])
    L.post(130, "palo_vuelta_130", 1.0)
    L.button(132, "baldosa_giro_132", LOSETA, 1.0, sprite="baldosa_giro",
             actions=[A(CAN_ROTATE_LEFT)])
    L.button(132, "baldosa_giro_132_izq", LOSETA, 1.0, edge=IZQUIERDA, sprite="baldosa_giro",
             actions=[A(CAN_ROTATE_RIGHT)])
    L.button(133, "interruptor_vuelta_133", INTERRUPTOR, 0.3, edge=IZQUIERDA,
             actions=[A(TURN_ON, "palo_vuelta_133")])
    L.post(133, "palo_vuelta_133", 1.2, rot=IZQUIERDA)
    L.limit(138, 0.6, DELANTE, [A(START_PUZZLE, "puzzle_esfera")])
    L.door(138, "puerta_puzzle_esfera", ESCALA, 1.0, "puerta_esfera")
    L.puzzle("puzzle_esfera", ROTATE_BALL, 3, "puerta_puzzle_esfera")
    L.voice(140, 1.0, 29)
    L.button(143, "pulsador_giro_143", PULSADOR, 1.0, sprite="pulsador_rueda",
             actions=[A(TURN_SCENERY, "sala_giro_144"), A(TURN_ON, "palo_giro_144")])
    L.limit(144, 0.3, DELANTE)
    L.post(144, "palo_giro_144", 1.0, rot=DERECHA)
    # triple trigger again, with one-sided tiles
    L.button(147, "triple2_a", PULSADOR, 0.4, sprite="pulsador_triple",
             actions=[A(TRIGGER_TRIPLE, "triple_149")])
    L.side_tile(147, "baldosa_izq_147", 1.4, grant=CAN_MOVE_LEFT)
    L.button(147, "triple2_b", PULSADOR, 1.4, -1.0, sprite="pulsador_triple",
             actions=[A(TRIGGER_TRIPLE, "triple_149")])
    L.button(148, "triple2_c", PULSADOR, 0.4, sprite="pulsador_triple",
             actions=[A(TRIGGER_TRIPLE, "triple_149")])
    L.side_tile(148, "baldosa_der_148", 1.4, grant=CAN_MOVE_RIGHT)
    L.button(148, "triple2_d", PULSADOR, 1.4, 1.0, sprite="pulsador_triple",
             actions=[A(TRIGGER_TRIPLE, "triple_149")])
    L.button(149, "triple2_e", PULSADOR, 0.3, sprite="pulsador_triple",
             actions=[A(TRIGGER_TRIPLE, "triple_149")])
    L.triple(149, "triple_149", [["triple2_a", "triple2_b"], ["triple2_c"],
                                  ["triple2_d", "triple2_e"]], [A(TURN_ON, "palo_vuelta_149")])
    L.post(149, "palo_vuelta_149", 1.6)
    L.limit(152, 0.6, DELANTE, [A(START_PUZZLE, "puzzle_desenredo")])
    L.door(152, "puerta_puzzle_desenredo", LADOS, 1.0, "puerta_lados_der", "puerta_lados_izq")
    L.puzzle("puzzle_desenredo", UNRAVEL, 2, "puerta_puzzle_desenredo")

    # ---- 159-160 threshold ----
    L.panel(159, "umbral_159", CLOSE)
    L.panel(160, "umbral_160", CLOSE)
    L.voice(159, 1.0, 37)
    L.zone(160, "latido_160", 1.0, "latido_lejano")

    # ---- 161 the loop room ----
    room = L.panel(161, "sala_bucle_161", CLOSE)
    room["loopData"].append({"name": "bucle_161", "inactive": False, "ballsPicked": 0,
                             "fragmentsPicked": 0, "bola1": False, "bola2": False,
                             "bola3": False, "frag1": False, "frag2": False, "frag3": False})
    L.limit(161, 0.15, NONE, [A(ENTER_LOOP, data="0")])
    for edge in (SUELO, DERECHA, TECHO, IZQUIERDA):
        L.limit(161, 1.7, NONE, [A(END_LOOP)], rot=edge)
    for edge in (SUELO, DERECHA, TECHO, IZQUIERDA):
        L.limit(161, 0.05, DETRAS, [A(EXIT_LOOP)], rot=edge)
    loop_posts = [("PALO_LOOP_1", 0.8, SUELO), ("PALO_LOOP_2", 1.1, IZQUIERDA),
                  ("PALO_LOOP_3", 1.4, DERECHA)]
    for name, pz, edge in loop_posts:
        L.post(161, name, pz, rot=edge)  # their limits are Limite_160_9..11
    for i, pz in enumerate((0.5, 0.9, 1.3), start=1):
        L.button(161, "PulsadorLoopBola%d" % i, PULSADOR, pz, sprite="pulsador_bola",
                 actions=[A(TURN_ON, "PALO_LOOP_%d" % i), A(PALOBOLA_ENABLED_CLONES),
                          A(PICK_FRAGMENTO_CLONES)])
    # Every fragment is met before END_LOOP (1.7), which sends the character back.
    for i, pz in enumerate((0.4, 0.95, 1.3), start=1):
        L.fragment(161, "FragmentoLoop%d" % i, pz)
    for i, edge in enumerate((SUELO, DERECHA, TECHO, IZQUIERDA), start=1):
        L.button(161, "Girar_lados_%d" % i, LOSETA, 1.0, edge=edge, sprite="baldosa_giro",
                 actions=[A(CAN_ROTATE_BOTH)])

    # ---- 162-163 last corridor, 164-166 endings, 167-170 beyond ----
    L.panel(162, "ultimo_pasillo_162", OPEN)
    L.panel(163, "ultimo_pasillo_163", OPEN)
    for n in (1, 2, 3):
        order = 163 + n
        L.panel(order, "game_end_%d" % n, OPEN)
        for j, (pz, x) in enumerate(((0.5, -1.0), (1.2, 1.0))):
            L.button(order, "luz_final_%d_%d" % (n, j + 1), LOSETA, pz, x,
                     sprite="baldosa_final", sombra=False)
    L.voice(164, 0.2, 39)
    L.limit(164, 0.6, DELANTE, [A(END_LETHE)])  # Limite_163_1
    L.limit(165, 0.6, DELANTE, [A(END_MNEMOSYNE)])
    for k in range(167, 171):
        L.panel(k, "lejos_%03d" % k, OPEN)

    assert all(p is not None for p in L.panels)
    widen_grants(L)
    return L


def widen_grants(level):
    """Every object that grants a side step or a turn gets a hit box a person can stop on."""
    for i, panel in enumerate(level.panels):
        for b in panel["objetos"]:
            if not any(a["type"] in GRANTS for a in b["actions"]):
                continue
            sprite_h, pivot_y = SPRITE_BOXES[b["spriteNormal"]]
            b["heightMultiplier"] = forgiving_height(i + 1, b["posZ"], sprite_h, pivot_y)


def depth_report(level):
    """Every object with the depth at which the character meets it, in depth order."""
    rows = []
    for i, panel in enumerate(level.panels):
        k = i + 1
        for b in panel["objetos"]:
            rows.append((button_z(k, b["posZ"]), k, "obj", b["name"],
                         "tipo=%d edge=%d x=%+.0f" % (b["tipo"], b["baseRotationZ"], b["posX"])))
        for d in panel["puerta"]:
            rows.append((door_z(k, d["posZ"]), k, "door", d["name"], ""))
        for j, lim in enumerate(panel["limites"]):
            lo, hi = limit_range(k, lim["posZ"], lim["sentido"])
            acts = ",".join("%d:%s" % (a["type"], a["target"] or a["data"]) for a in lim["actions"])
            rows.append((lo, k, "limit", "Limite_%d_%d" % (k - 1, j),
                         "to %.2f s=%d rot=%d %s" % (hi, lim["sentido"], lim["rotacion"], acts)))
        for p in panel["palos"]:
            rows.append((post_z(k, p["posZ"]), k, "post", p["name"], "rot=%d" % p["rotation"]))
    rows.sort()
    return rows


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    level = build()
    out = os.path.join(root, "assets", "Levels")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "dataf.json"), "w", encoding="utf-8") as f:
        json.dump({"array": level.panels}, f, indent=1, ensure_ascii=False)
        f.write("\n")
    with open(os.path.join(out, "datap.json"), "w", encoding="utf-8") as f:
        json.dump({"array": level.puzzles}, f, indent=1, ensure_ascii=False)
        f.write("\n")
    if "--report" in sys.argv:
        for z, k, kind, name, info in depth_report(level):
            print("%8.2f  %3d  %-5s %-28s %s" % (z, k, kind, name, info))


if __name__ == "__main__":
    main()
