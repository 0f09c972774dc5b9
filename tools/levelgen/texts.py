#!/usr/bin/env python3
"""Writes assets/Textos/textos-<code>.xml for the eight languages from the tables below.

One table per language keeps every translation of a line next to its siblings. The UI keys
are the names of the UI label objects (see docs/LEVEL_JOURNEY.md, "UI text keys").
Deterministic; run: python3 tools/levelgen/texts.py (--check: only say whether the files match)
"""
import os
import sys

LANGS = ["en", "de", "es", "it", "fr", "zh", "ja", "ru"]

# Language names are shown in their own language in every file, as selectors usually do.
LANGUAGE_NAMES = {"en": "English", "de": "Deutsch", "es": "Español", "it": "Italiano",
                  "fr": "Français", "zh": "中文", "ja": "日本語", "ru": "Русский"}

UI_KEYS = ["txtJugar", "txtContinuar", "txtNuevaPartida", "txtOpciones", "txtCreditos",
           "txtSalir", "txtPausa", "txtIdioma", "txtResolucion", "txtVolumen", "txtVolver",
           "txtControlCorrer", "txtControlEspecial", "txtControlSaltar", "txtControlRecuerdos",
           "txtPulsaMobile", "Ok", "Cancel", "txtNewGameMessage", "txtExitGameMessage"]

# The pause menu's list of achievements: its title, the locked state, and one name per achievement
# the game reports (6 is never reported).
ACHIEVEMENT_KEYS = ["txtLogros", "txtLogroBloqueado"] + ["logro_%d" % n for n in (0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11)]

ACHIEVEMENTS = {
    "en": ["Achievements", "Locked", "The first door", "The eye opens", "First flashback", "Second flashback", "Third flashback", "Fourth flashback", "Fifth flashback", "Sixth flashback", "Out of the loop", "Lethe", "Mnemosyne"],
    "de": ["Erfolge", "Gesperrt", "Die erste Tür", "Das Auge öffnet sich", "Erste Rückblende", "Zweite Rückblende", "Dritte Rückblende", "Vierte Rückblende", "Fünfte Rückblende", "Sechste Rückblende", "Aus der Schleife", "Lethe", "Mnemosyne"],
    "es": ["Logros", "Bloqueado", "La primera puerta", "El ojo se abre", "Primer recuerdo", "Segundo recuerdo", "Tercer recuerdo", "Cuarto recuerdo", "Quinto recuerdo", "Sexto recuerdo", "Fuera del bucle", "Lete", "Mnemósine"],
    "it": ["Obiettivi", "Bloccato", "La prima porta", "L'occhio si apre", "Primo ricordo", "Secondo ricordo", "Terzo ricordo", "Quarto ricordo", "Quinto ricordo", "Sesto ricordo", "Fuori dal ciclo", "Lete", "Mnemosine"],
    "fr": ["Succès", "Verrouillé", "La première porte", "L'œil s'ouvre", "Premier souvenir", "Deuxième souvenir", "Troisième souvenir", "Quatrième souvenir", "Cinquième souvenir", "Sixième souvenir", "Sortie de la boucle", "Léthé", "Mnémosyne"],
    "zh": ["成就", "未解锁", "第一扇门", "眼睛睁开", "第一段回忆", "第二段回忆", "第三段回忆", "第四段回忆", "第五段回忆", "第六段回忆", "走出循环", "忘川", "记忆女神"],
    "ja": ["実績", "未解除", "最初の扉", "目が開く", "最初の記憶", "二つ目の記憶", "三つ目の記憶", "四つ目の記憶", "五つ目の記憶", "六つ目の記憶", "ループの外へ", "レーテー", "ムネモシュネ"],
    "ru": ["Достижения", "Закрыто", "Первая дверь", "Глаз открывается", "Первое воспоминание", "Второе воспоминание", "Третье воспоминание", "Четвёртое воспоминание", "Пятое воспоминание", "Шестое воспоминание", "Из петли", "Лета", "Мнемозина"],
}

# The settings screen's rows (accessibility and the rebindable keys) and the values they show. A value
# shows on its row's small plate, on one line: about twelve Latin letters or six CJK characters at most.
SETTINGS_KEYS = ["txtTamanoSubtitulos", "txtBandaSubtitulos", "txtReducirDestellos", "txtTemblorCamara",
                 "txtTeclaAdelante", "txtTeclaAtras", "txtTeclaIzquierda", "txtTeclaDerecha", "txtTeclaSalto",
                 "txtTeclaPausa", "txtPulsaTecla", "txtTamanoPequeno", "txtTamanoNormal", "txtTamanoGrande",
                 "txtActivado", "txtDesactivado", "txtValor"]

SETTINGS = {
    "en": ["Subtitle size", "Subtitle background", "Reduce flashing", "Camera shake", "Walk forward", "Walk back", "Step left", "Step right", "Jump", "Pause", "Press a key", "Small", "Normal", "Large", "On", "Off", "-"],
    "de": ["Untertitelgröße", "Untertitel-Hintergrund", "Blitzen verringern", "Kamerawackeln", "Vorwärts gehen", "Zurück gehen", "Schritt nach links", "Schritt nach rechts", "Springen", "Pause", "Neue Taste", "Klein", "Normal", "Groß", "An", "Aus", "-"],
    "es": ["Tamaño de subtítulos", "Fondo de subtítulos", "Reducir destellos", "Temblor de cámara", "Avanzar", "Retroceder", "Paso a la izquierda", "Paso a la derecha", "Saltar", "Pausa", "Pulsa tecla", "Pequeño", "Normal", "Grande", "Sí", "No", "-"],
    "it": ["Dimensione sottotitoli", "Sfondo sottotitoli", "Riduci i lampi", "Tremolio della camera", "Avanti", "Indietro", "Passo a sinistra", "Passo a destra", "Salta", "Pausa", "Premi tasto", "Piccolo", "Normale", "Grande", "Sì", "No", "-"],
    "fr": ["Taille des sous-titres", "Fond des sous-titres", "Réduire les flashs", "Secousses caméra", "Avancer", "Reculer", "Pas à gauche", "Pas à droite", "Sauter", "Pause", "Une touche", "Petit", "Normal", "Grand", "Oui", "Non", "-"],
    "zh": ["字幕大小", "字幕背景", "减少闪烁", "镜头震动", "前进", "后退", "向左一步", "向右一步", "跳跃", "暂停", "请按一个键", "小", "中", "大", "开", "关", "-"],
    "ja": ["字幕のサイズ", "字幕の背景", "点滅を減らす", "カメラの揺れ", "前進", "後退", "左へ一歩", "右へ一歩", "ジャンプ", "ポーズ", "キーを押す", "小", "中", "大", "オン", "オフ", "-"],
    "ru": ["Размер субтитров", "Фон субтитров", "Меньше вспышек", "Тряска камеры", "Вперёд", "Назад", "Шаг влево", "Шаг вправо", "Прыжок", "Пауза", "Жду клавишу", "Мелкий", "Обычный", "Крупный", "Вкл.", "Выкл.", "-"],
}

# A pad's own names of its controls, for the tutorials' line and the pause menu while a pad is in use:
# the d-pad and stick (walk), the d-pad's sides (side steps and turns), each for the pads that call
# them so and for Nintendo's, and PlayStation's south button. The other south buttons are the letters
# printed on them (A, B), the same in every language.
PAD_KEYS = ["txtMandoCruceta", "txtMandoCrucetaLados", "txtMandoCrucetaNintendo", "txtMandoCrucetaNintendoLados",
            "txtMandoCruz"]

PAD = {
    "en": ["D-pad / left stick", "D-pad left / right", "+Control Pad / L stick", "+Control Pad left / right", "Cross"],
    "de": ["Steuerkreuz / linker Stick", "Steuerkreuz links / rechts", "Steuerkreuz / L-Stick", "Steuerkreuz links / rechts", "Kreuz"],
    "es": ["Cruceta / stick izquierdo", "Cruceta izquierda / derecha", "Botones de dirección / stick L", "Botones de dirección izq. / der.", "Equis"],
    "it": ["Croce direzionale / levetta sinistra", "Croce direzionale sinistra / destra", "Pulsanti di direzione / levetta L", "Pulsanti di direzione sin. / des.", "Croce"],
    "fr": ["Croix directionnelle / joystick gauche", "Croix directionnelle gauche / droite", "Boutons directionnels / joystick L", "Boutons directionnels gauche / droite", "Croix"],
    "zh": ["方向键 / 左摇杆", "方向键 左 / 右", "十字键 / L摇杆", "十字键 左 / 右", "叉键"],
    "ja": ["方向パッド / 左スティック", "方向パッド 左 / 右", "十字ボタン / Lスティック", "十字ボタン 左 / 右", "×ボタン"],
    "ru": ["Крестовина / левый стик", "Крестовина влево / вправо", "Кнопки направлений / стик L", "Кнопки направлений влево / вправо", "Крест"],
}

# The notice at the foot of the screen when saving fails, and when it works again.
NOTICE_KEYS = ["aviso_guardar_falla", "aviso_guardar_vuelve"]

NOTICES = {
    "en": ["Progress cannot be saved right now. The game goes on and tries again.", "Progress is being saved again."],
    "de": ["Der Fortschritt kann gerade nicht gespeichert werden. Das Spiel läuft weiter und versucht es erneut.", "Der Fortschritt wird wieder gespeichert."],
    "es": ["Ahora no se puede guardar el progreso. El juego continúa y lo volverá a intentar.", "El progreso vuelve a guardarse."],
    "it": ["Al momento i progressi non possono essere salvati. Il gioco continua e riproverà.", "I progressi vengono di nuovo salvati."],
    "fr": ["La progression ne peut pas être sauvegardée pour le moment. Le jeu continue et réessaiera.", "La progression est de nouveau sauvegardée."],
    "zh": ["当前无法保存进度。游戏会继续，并将再次尝试。", "进度已恢复保存。"],
    "ja": ["現在、進行状況を保存できません。ゲームは続行し、もう一度試みます。", "進行状況の保存が再開されました。"],
    "ru": ["Сейчас прогресс не удаётся сохранить. Игра продолжается и попробует снова.", "Прогресс снова сохраняется."],
}

UI = {
    "en": ["Play", "Continue", "New game", "Settings", "Credits", "Exit", "Paused", "Language",
           "Resolution", "Volume", "Back", "Walk", "Step aside / turn", "Jump", "Memories",
           "Press any key", "OK", "Cancel", "Start a new game? Your progress will be lost.",
           "Leave the game? Your progress is saved."],
    "de": ["Spielen", "Weiter", "Neues Spiel", "Einstellungen", "Mitwirkende", "Beenden", "Pause",
           "Sprache", "Auflösung", "Lautstärke", "Zurück", "Gehen", "Ausweichen / Drehen",
           "Springen", "Erinnerungen", "Drücke eine beliebige Taste", "OK", "Abbrechen",
           "Ein neues Spiel beginnen? Dein Fortschritt geht verloren.",
           "Das Spiel verlassen? Dein Fortschritt ist gespeichert."],
    "es": ["Jugar", "Continuar", "Nueva partida", "Opciones", "Créditos", "Salir", "Pausa",
           "Idioma", "Resolución", "Volumen", "Volver", "Caminar", "Apartarse / girar", "Saltar",
           "Recuerdos", "Pulsa cualquier tecla", "Aceptar", "Cancelar",
           "¿Empezar una nueva partida? Perderás tu progreso.",
           "¿Salir del juego? Tu progreso está guardado."],
    "it": ["Gioca", "Continua", "Nuova partita", "Opzioni", "Riconoscimenti", "Esci", "Pausa",
           "Lingua", "Risoluzione", "Volume", "Indietro", "Cammina", "Spostati / ruota", "Salta",
           "Ricordi", "Premi un tasto qualsiasi", "OK", "Annulla",
           "Iniziare una nuova partita? I tuoi progressi andranno persi.",
           "Uscire dal gioco? I tuoi progressi sono salvati."],
    "fr": ["Jouer", "Continuer", "Nouvelle partie", "Options", "Crédits", "Quitter", "Pause",
           "Langue", "Résolution", "Volume", "Retour", "Marcher", "S'écarter / tourner", "Sauter",
           "Souvenirs", "Appuie sur une touche", "OK", "Annuler",
           "Commencer une nouvelle partie ? Ta progression sera perdue.",
           "Quitter le jeu ? Ta progression est sauvegardée."],
    "zh": ["开始游戏", "继续", "新游戏", "设置", "制作人员", "退出", "已暂停", "语言", "分辨率",
           "音量", "返回", "行走", "侧移 / 旋转", "跳跃", "记忆", "按任意键", "确定", "取消",
           "开始新游戏？当前进度将会丢失。", "退出游戏？你的进度已保存。"],
    "ja": ["プレイ", "続ける", "ニューゲーム", "設定", "クレジット", "終了", "ポーズ中", "言語",
           "解像度", "音量", "戻る", "歩く", "よける / 回す", "ジャンプ", "記憶",
           "いずれかのキーを押してください", "OK", "キャンセル",
           "新しいゲームを始めますか？進行状況は失われます。",
           "ゲームを終了しますか？進行状況は保存されています。"],
    "ru": ["Играть", "Продолжить", "Новая игра", "Настройки", "Титры", "Выход", "Пауза", "Язык",
           "Разрешение", "Громкость", "Назад", "Идти", "Шаг в сторону / поворот", "Прыжок",
           "Воспоминания", "Нажмите любую клавишу", "ОК", "Отмена",
           "Начать новую игру? Прогресс будет потерян.", "Выйти из игры? Прогресс сохранён."],
}

SUBTITLES = {
    "en": [
        "You are awake. Good. Do not be afraid of the dark between the rooms.",
        "Walk with me. Each room is smaller than the last, and every one of them is yours.",
        "Listen to your heart. It is still running from something you no longer remember.",
        "Some things are not in front of you. Step aside, and look.",
        "This is where the lights were. Someone used to leave them on for you.",
        "The eye stays shut. It wants to be seen from every side before it looks back.",
        "It is asking for something you have not found yet. Gather the light first.",
        "You carry what it needs. Give it, and let it show you.",
        "There. A door that was closed for years is open again.",
        "Music was the last thing to leave this house. Some of it stayed behind.",
        "A kitchen in the morning. Someone laughing at the window. You almost know the name.",
        "A road at night, and a hand on yours. The hand was warm. That much is true.",
        "A hospital corridor. Your heart remembers this one better than you do.",
        "Stop for a moment. These faces have waited a long time for you.",
        "They are not angry. They only want to be recognised.",
        "Turn them until they look the way you once saw them. Then walk on.",
        "Breathe. It is over now. It was over a long time ago.",
        "Wait. Do you hear it? That song was hummed in this room every evening.",
        "You never learned the words. You did not need them.",
        "When the singing stopped, the rooms began to get smaller.",
        "Play it back to them. They will remember the rest.",
        "From here the rooms no longer keep to the floor. Neither did you, that year.",
        "Stand still. There is something ahead that you left on purpose.",
        "You put it down because it was heavy. It has not grown any lighter.",
        "You can leave it where it is. No one would blame you.",
        "Or you can take it with you. It is still there, waiting.",
        "That is a memory. Hold it. It is small, but it is yours.",
        "There are more of them, scattered inward. Some do not want to be found.",
        "Look how far you have come. The first rooms are barely a point of light behind you.",
        "Another one. Do you feel how the corridor changes when you carry them?",
        "Every memory is a weight. Every weight is also a reason to stay.",
        "Forgetting is not the same as losing. Remember that, if you can.",
        "Three lights, and the room lets you go. It only wanted to know you would come back.",
        "All of them. Every piece you left behind is with you now.",
        "You could not carry this at the beginning. You can now.",
        "Go on. There is one door left, and it knows your name.",
        "This is the threshold. Beyond it the same room waits, again and again, until you see it.",
        "You kept everything. The river of memory runs through you, and you are not drowning.",
        "This is the last corridor. Whatever you carry, carry it gently.",
        "The way is open. Walk on, whenever you are ready.",
    ],
    "de": [
        "Du bist wach. Gut. Hab keine Angst vor der Dunkelheit zwischen den Räumen.",
        "Geh mit mir. Jeder Raum ist kleiner als der letzte, und jeder gehört dir.",
        "Hör auf dein Herz. Es läuft noch immer vor etwas davon, an das du dich nicht mehr erinnerst.",
        "Manches liegt nicht vor dir. Tritt zur Seite und sieh hin.",
        "Hier brannten die Lichter. Jemand hat sie früher für dich angelassen.",
        "Das Auge bleibt geschlossen. Es will von allen Seiten gesehen werden, bevor es zurückblickt.",
        "Es verlangt etwas, das du noch nicht gefunden hast. Sammle zuerst das Licht.",
        "Du trägst, was es braucht. Gib es her und lass es dir zeigen.",
        "Da. Eine Tür, die jahrelang verschlossen war, ist wieder offen.",
        "Die Musik hat dieses Haus als Letztes verlassen. Ein Teil von ihr ist geblieben.",
        "Eine Küche am Morgen. Jemand lacht am Fenster. Fast weißt du den Namen.",
        "Eine Straße in der Nacht und eine Hand auf deiner. Die Hand war warm. So viel ist wahr.",
        "Ein Krankenhausflur. Dein Herz erinnert sich besser daran als du.",
        "Bleib einen Moment stehen. Diese Gesichter haben lange auf dich gewartet.",
        "Sie sind nicht zornig. Sie wollen nur erkannt werden.",
        "Dreh sie, bis sie so blicken, wie du sie einst gesehen hast. Dann geh weiter.",
        "Atme. Es ist vorbei. Es ist schon lange vorbei.",
        "Warte. Hörst du das? Dieses Lied wurde hier jeden Abend gesummt.",
        "Den Text hast du nie gelernt. Du hast ihn nicht gebraucht.",
        "Als das Singen aufhörte, begannen die Räume kleiner zu werden.",
        "Spiel es ihnen vor. Den Rest werden sie wissen.",
        "Von hier an halten sich die Räume nicht mehr an den Boden. Du hast es in jenem Jahr auch nicht getan.",
        "Bleib stehen. Vor dir liegt etwas, das du mit Absicht zurückgelassen hast.",
        "Du hast es abgelegt, weil es schwer war. Leichter ist es nicht geworden.",
        "Du kannst es liegen lassen. Niemand würde es dir vorwerfen.",
        "Oder du nimmst es mit. Es ist noch da und wartet.",
        "Das ist eine Erinnerung. Halte sie fest. Sie ist klein, aber sie gehört dir.",
        "Es gibt noch mehr davon, nach innen verstreut. Manche wollen nicht gefunden werden.",
        "Sieh nur, wie weit du gekommen bist. Die ersten Räume sind hinter dir kaum noch ein Lichtpunkt.",
        "Noch eine. Spürst du, wie sich der Gang verändert, wenn du sie trägst?",
        "Jede Erinnerung ist ein Gewicht. Jedes Gewicht ist auch ein Grund zu bleiben.",
        "Vergessen ist nicht dasselbe wie Verlieren. Merk dir das, wenn du kannst.",
        "Drei Lichter, und der Raum lässt dich gehen. Er wollte nur wissen, dass du zurückkommst.",
        "Alle. Jedes Stück, das du zurückgelassen hast, ist jetzt bei dir.",
        "Am Anfang hättest du das nicht tragen können. Jetzt kannst du es.",
        "Geh weiter. Es bleibt nur noch eine Tür, und sie kennt deinen Namen.",
        "Das ist die Schwelle. Dahinter wartet derselbe Raum, immer wieder, bis du ihn siehst.",
        "Du hast alles behalten. Der Fluss der Erinnerung fließt durch dich, und du ertrinkst nicht.",
        "Das ist der letzte Gang. Was auch immer du trägst, trag es behutsam.",
        "Der Weg ist offen. Geh weiter, wann immer du bereit bist.",
    ],
    "es": [
        "Estás despierto. Bien. No tengas miedo de la oscuridad entre las habitaciones.",
        "Camina conmigo. Cada habitación es más pequeña que la anterior, y todas son tuyas.",
        "Escucha tu corazón. Todavía huye de algo que ya no recuerdas.",
        "Hay cosas que no están delante de ti. Hazte a un lado y mira.",
        "Aquí estaban las luces. Alguien solía dejarlas encendidas para ti.",
        "El ojo sigue cerrado. Quiere que lo veas desde todos los lados antes de devolverte la mirada.",
        "Te pide algo que aún no has encontrado. Reúne primero la luz.",
        "Llevas lo que necesita. Dáselo y deja que te muestre.",
        "Ahí está. Una puerta que llevaba años cerrada vuelve a estar abierta.",
        "La música fue lo último en abandonar esta casa. Una parte se quedó.",
        "Una cocina por la mañana. Alguien ríe junto a la ventana. Casi recuerdas el nombre.",
        "Una carretera de noche y una mano sobre la tuya. La mano estaba caliente. Eso es cierto.",
        "Un pasillo de hospital. Tu corazón lo recuerda mejor que tú.",
        "Detente un momento. Estas caras te han esperado mucho tiempo.",
        "No están enfadadas. Solo quieren que las reconozcas.",
        "Gíralas hasta que miren como tú las viste una vez. Después, sigue.",
        "Respira. Ya ha pasado. Pasó hace mucho tiempo.",
        "Espera. ¿Lo oyes? Esa canción se tarareaba en esta habitación cada noche.",
        "Nunca aprendiste la letra. No te hizo falta.",
        "Cuando dejó de sonar, las habitaciones empezaron a encogerse.",
        "Tócasela de nuevo. Ellas recordarán el resto.",
        "A partir de aquí las habitaciones ya no respetan el suelo. Tú tampoco lo hiciste aquel año.",
        "Quédate quieto. Ahí delante hay algo que dejaste atrás a propósito.",
        "Lo dejaste porque pesaba. No se ha vuelto más ligero.",
        "Puedes dejarlo donde está. Nadie te lo reprocharía.",
        "O puedes llevártelo. Sigue ahí, esperando.",
        "Eso es un recuerdo. Guárdalo. Es pequeño, pero es tuyo.",
        "Hay más, repartidos hacia dentro. Algunos no quieren ser encontrados.",
        "Mira cuánto has avanzado. Las primeras habitaciones son apenas un punto de luz a tu espalda.",
        "Otro más. ¿Notas cómo cambia el pasillo cuando los llevas contigo?",
        "Cada recuerdo es un peso. Cada peso es también una razón para quedarse.",
        "Olvidar no es lo mismo que perder. Recuérdalo, si puedes.",
        "Tres luces, y la habitación te deja marchar. Solo quería saber que volverías.",
        "Todos. Cada pedazo que dejaste atrás está ahora contigo.",
        "Al principio no habrías podido cargar con esto. Ahora sí puedes.",
        "Sigue. Solo queda una puerta, y conoce tu nombre.",
        "Este es el umbral. Detrás espera la misma habitación, una y otra vez, hasta que la veas.",
        "Lo has guardado todo. El río de la memoria corre a través de ti, y no te ahogas.",
        "Este es el último pasillo. Lleves lo que lleves, llévalo con cuidado.",
        "El camino está abierto. Sigue cuando estés listo.",
    ],
    "it": [
        "Sei sveglio. Bene. Non avere paura del buio tra le stanze.",
        "Cammina con me. Ogni stanza è più piccola della precedente, e sono tutte tue.",
        "Ascolta il tuo cuore. Sta ancora scappando da qualcosa che non ricordi più.",
        "Alcune cose non sono davanti a te. Fatti da parte e guarda.",
        "Qui c'erano le luci. Qualcuno le lasciava accese per te.",
        "L'occhio resta chiuso. Vuole essere visto da ogni lato prima di ricambiare lo sguardo.",
        "Ti chiede qualcosa che non hai ancora trovato. Raccogli prima la luce.",
        "Porti con te ciò che gli serve. Daglielo, e lascia che ti mostri.",
        "Ecco. Una porta chiusa da anni è di nuovo aperta.",
        "La musica è stata l'ultima cosa a lasciare questa casa. Un po' è rimasta.",
        "Una cucina al mattino. Qualcuno ride alla finestra. Quasi ricordi il nome.",
        "Una strada di notte, e una mano sulla tua. La mano era calda. Questo è vero.",
        "Un corridoio d'ospedale. Il tuo cuore lo ricorda meglio di te.",
        "Fermati un momento. Questi volti ti hanno aspettato a lungo.",
        "Non sono arrabbiati. Vogliono solo essere riconosciuti.",
        "Girali finché non guardano come li vedevi un tempo. Poi prosegui.",
        "Respira. È finita. È finita tanto tempo fa.",
        "Aspetta. La senti? Quella canzone si canticchiava in questa stanza ogni sera.",
        "Non hai mai imparato le parole. Non ti servivano.",
        "Quando il canto si è fermato, le stanze hanno cominciato a rimpicciolire.",
        "Suonala di nuovo per loro. Il resto lo ricorderanno loro.",
        "Da qui in poi le stanze non rispettano più il pavimento. Nemmeno tu, quell'anno.",
        "Resta fermo. Lì davanti c'è qualcosa che hai lasciato apposta.",
        "L'hai posato perché era pesante. Non è diventato più leggero.",
        "Puoi lasciarlo dov'è. Nessuno te ne farebbe una colpa.",
        "Oppure puoi portarlo con te. È ancora lì, che aspetta.",
        "Questo è un ricordo. Tienilo stretto. È piccolo, ma è tuo.",
        "Ce ne sono altri, sparsi verso l'interno. Alcuni non vogliono essere trovati.",
        "Guarda quanta strada hai fatto. Le prime stanze sono appena un punto di luce alle tue spalle.",
        "Un altro. Senti come cambia il corridoio quando li porti con te?",
        "Ogni ricordo è un peso. Ogni peso è anche un motivo per restare.",
        "Dimenticare non è come perdere. Ricordatelo, se puoi.",
        "Tre luci, e la stanza ti lascia andare. Voleva solo sapere che saresti tornato.",
        "Tutti. Ogni pezzo che avevi lasciato indietro ora è con te.",
        "All'inizio non avresti potuto portare tutto questo. Ora puoi.",
        "Vai avanti. Resta una sola porta, e conosce il tuo nome.",
        "Questa è la soglia. Oltre, la stessa stanza ti aspetta, ancora e ancora, finché non la vedi.",
        "Hai tenuto tutto. Il fiume della memoria scorre in te, e non stai annegando.",
        "Questo è l'ultimo corridoio. Qualunque cosa porti, portala con delicatezza.",
        "La strada è aperta. Prosegui, quando sei pronto.",
    ],
    "fr": [
        "Tu es réveillé. Bien. N'aie pas peur du noir entre les pièces.",
        "Marche avec moi. Chaque pièce est plus petite que la précédente, et toutes sont à toi.",
        "Écoute ton cœur. Il fuit encore quelque chose dont tu ne te souviens plus.",
        "Certaines choses ne sont pas devant toi. Fais un pas de côté et regarde.",
        "C'est ici qu'étaient les lumières. Quelqu'un les laissait allumées pour toi.",
        "L'œil reste fermé. Il veut être vu de tous les côtés avant de te regarder.",
        "Il te demande quelque chose que tu n'as pas encore trouvé. Rassemble d'abord la lumière.",
        "Tu portes ce qu'il lui faut. Donne-le, et laisse-le te montrer.",
        "Voilà. Une porte fermée depuis des années est de nouveau ouverte.",
        "La musique a été la dernière à quitter cette maison. Une part est restée.",
        "Une cuisine, le matin. Quelqu'un rit près de la fenêtre. Tu connais presque son nom.",
        "Une route la nuit, et une main sur la tienne. La main était chaude. Cela, au moins, est vrai.",
        "Un couloir d'hôpital. Ton cœur s'en souvient mieux que toi.",
        "Arrête-toi un instant. Ces visages t'attendent depuis longtemps.",
        "Ils ne sont pas en colère. Ils veulent seulement être reconnus.",
        "Tourne-les jusqu'à ce qu'ils regardent comme tu les as vus autrefois. Puis continue.",
        "Respire. C'est fini. C'est fini depuis longtemps.",
        "Attends. Tu l'entends ? Cette chanson était fredonnée ici chaque soir.",
        "Tu n'as jamais appris les paroles. Tu n'en avais pas besoin.",
        "Quand le chant s'est tu, les pièces ont commencé à rapetisser.",
        "Rejoue-la pour elles. Elles se souviendront du reste.",
        "À partir d'ici, les pièces ne respectent plus le sol. Toi non plus, cette année-là.",
        "Ne bouge plus. Il y a devant toi quelque chose que tu as laissé exprès.",
        "Tu l'as posé parce qu'il était lourd. Il ne s'est pas allégé.",
        "Tu peux le laisser là. Personne ne te le reprocherait.",
        "Ou tu peux l'emporter. Il est toujours là, il attend.",
        "C'est un souvenir. Garde-le. Il est petit, mais il est à toi.",
        "Il y en a d'autres, dispersés vers l'intérieur. Certains ne veulent pas être trouvés.",
        "Regarde le chemin parcouru. Les premières pièces ne sont plus qu'un point de lumière derrière toi.",
        "Encore un. Sens-tu comme le couloir change quand tu les portes ?",
        "Chaque souvenir est un poids. Chaque poids est aussi une raison de rester.",
        "Oublier n'est pas perdre. Souviens-t'en, si tu peux.",
        "Trois lumières, et la pièce te laisse partir. Elle voulait seulement savoir que tu reviendrais.",
        "Tous. Chaque morceau que tu avais laissé derrière toi est avec toi maintenant.",
        "Au début, tu n'aurais pas pu porter tout cela. Maintenant, tu le peux.",
        "Continue. Il ne reste qu'une porte, et elle connaît ton nom.",
        "Voici le seuil. Au-delà, la même pièce t'attend, encore et encore, jusqu'à ce que tu la voies.",
        "Tu as tout gardé. Le fleuve de la mémoire coule en toi, et tu ne te noies pas.",
        "Voici le dernier couloir. Quoi que tu portes, porte-le avec douceur.",
        "Le chemin est ouvert. Avance quand tu seras prêt.",
    ],
    "zh": [
        "你醒了。很好。别害怕房间之间的黑暗。",
        "跟我走吧。每个房间都比上一个更小，而每一个都属于你。",
        "听听你的心跳。它还在逃离某样你已经不记得的东西。",
        "有些东西不在你面前。往旁边走一步，看一看。",
        "这里曾经亮着灯。以前总有人为你留着灯。",
        "这只眼睛一直闭着。它要先被你从每一面看过，才肯回望你。",
        "它在向你要一样你还没找到的东西。先去收集光吧。",
        "你带着它需要的东西。交给它，让它给你看。",
        "好了。一扇关了许多年的门，又打开了。",
        "音乐是最后离开这座房子的东西。有一部分留了下来。",
        "清晨的厨房。有人在窗边笑。你几乎想起了那个名字。",
        "夜里的一条路，一只手握着你的手。那只手很温暖。这一点是真的。",
        "医院的走廊。你的心比你记得更清楚。",
        "停一下。这些面孔已经等了你很久。",
        "它们并不生气。它们只是想被认出来。",
        "转动它们，直到它们的样子和你当年看到的一样。然后继续走。",
        "呼吸。已经结束了。很久以前就结束了。",
        "等等。你听见了吗？每天晚上，这个房间里都有人哼这首歌。",
        "你从来没学会歌词。你也不需要。",
        "歌声停下以后，房间开始变小了。",
        "把它弹给它们听。剩下的，它们会记得。",
        "从这里开始，房间不再守着地面。那一年，你也没有。",
        "站住。前面有一样你故意留下的东西。",
        "你放下它，是因为它太重了。它并没有变轻。",
        "你可以把它留在那里。没有人会怪你。",
        "或者你可以带上它。它还在那里等着。",
        "这是一段记忆。握住它。它很小，但它是你的。",
        "还有更多，散落在更深处。有些并不想被找到。",
        "看看你走了多远。最初的那些房间，在你身后只剩一个光点。",
        "又一段。你感觉到了吗？带着它们时，走廊也变了。",
        "每一段记忆都是一份重量。每一份重量也是留下来的理由。",
        "遗忘并不等于失去。如果可以，记住这一点。",
        "三道光，房间放你走了。它只是想知道你会回来。",
        "全部都在了。你留下的每一块碎片，现在都和你在一起。",
        "一开始，你承受不了这些。现在你可以了。",
        "继续走吧。只剩最后一扇门了，它知道你的名字。",
        "这里是门槛。门槛之后，同一个房间一次又一次地等着你，直到你看清它。",
        "你把一切都留住了。记忆之河从你身上流过，而你没有被淹没。",
        "这是最后一条走廊。无论你带着什么，都轻轻地带着。",
        "路已经打开了。准备好了，就往前走吧。",
    ],
    "ja": [
        "目が覚めたね。よかった。部屋と部屋のあいだの暗闇を怖がらないで。",
        "一緒に歩こう。どの部屋も前の部屋より小さくて、そのどれもがきみのものだ。",
        "心臓の音を聞いて。もう思い出せない何かから、まだ逃げている。",
        "目の前にないものもある。横に一歩ずれて、見てごらん。",
        "ここには明かりがあった。誰かがいつも、きみのために灯しておいてくれた。",
        "目は閉じたままだ。見つめ返す前に、あらゆる側から見てほしいんだ。",
        "まだ見つけていないものを求めている。まず光を集めて。",
        "必要なものはきみが持っている。渡して、見せてもらおう。",
        "ほら。何年も閉ざされていた扉が、また開いた。",
        "この家を最後に出ていったのは音楽だった。その一部は残っている。",
        "朝の台所。窓辺で誰かが笑っている。名前が、もう少しで思い出せそうだ。",
        "夜の道と、きみの手に重ねられた手。その手は温かかった。それだけは本当だ。",
        "病院の廊下。きみの心臓のほうが、きみよりもよく覚えている。",
        "少し立ち止まって。この顔たちは、ずっときみを待っていた。",
        "怒っているわけじゃない。ただ、気づいてほしいだけなんだ。",
        "かつてきみが見たとおりの顔になるまで回して。それから先へ進もう。",
        "息をして。もう終わった。ずっと前に終わったことだ。",
        "待って。聞こえる？この部屋では毎晩、あの歌が口ずさまれていた。",
        "歌詞は覚えなかったね。必要なかったから。",
        "歌が止んだとき、部屋は小さくなりはじめた。",
        "もう一度弾いてあげて。残りは彼らが思い出す。",
        "ここから先、部屋は床を守らない。あの年のきみも、そうだった。",
        "止まって。この先に、きみがわざと置いてきたものがある。",
        "重かったから置いてきたんだね。少しも軽くなってはいない。",
        "そのまま置いていってもいい。誰もきみを責めない。",
        "それとも、持っていくかい。まだそこで待っている。",
        "それは記憶だ。しっかり持って。小さいけれど、きみのものだ。",
        "もっとある。奥のほうに散らばっている。見つけられたくないものもある。",
        "ずいぶん遠くまで来たね。最初の部屋は、もう背後の小さな光の点でしかない。",
        "またひとつ。記憶を持つと、廊下が変わるのがわかるかい？",
        "記憶はどれも重さだ。そして重さはどれも、ここに留まる理由でもある。",
        "忘れることは、失うことと同じじゃない。できるなら、覚えておいて。",
        "三つの光で、部屋はきみを行かせてくれる。きみが戻ってくると、知りたかっただけなんだ。",
        "全部だ。置いてきたかけらは、ひとつ残らず今きみと一緒にある。",
        "最初のきみには、これは背負えなかった。今なら背負える。",
        "進もう。残る扉はひとつだけ。その扉はきみの名前を知っている。",
        "ここが境目だ。この先では同じ部屋が、きみが気づくまで何度でも待っている。",
        "きみは何も手放さなかった。記憶の川がきみの中を流れていて、きみは溺れていない。",
        "これが最後の廊下だ。何を持っていても、そっと運んで。",
        "道は開いている。準備ができたら、歩いていこう。",
    ],
    "ru": [
        "Ты проснулся. Хорошо. Не бойся темноты между комнатами.",
        "Пойдём со мной. Каждая комната меньше предыдущей, и все они — твои.",
        "Послушай своё сердце. Оно всё ещё бежит от того, чего ты уже не помнишь.",
        "Не всё находится прямо перед тобой. Шагни в сторону и посмотри.",
        "Здесь горел свет. Кто-то всегда оставлял его для тебя.",
        "Глаз закрыт. Он хочет, чтобы его увидели со всех сторон, прежде чем он посмотрит в ответ.",
        "Он просит то, чего ты ещё не нашёл. Сначала собери свет.",
        "У тебя есть то, что ему нужно. Отдай это, и пусть он покажет тебе.",
        "Вот. Дверь, закрытая много лет, снова открыта.",
        "Музыка покинула этот дом последней. Часть её осталась.",
        "Кухня утром. Кто-то смеётся у окна. Ты почти вспоминаешь имя.",
        "Ночная дорога и рука на твоей руке. Рука была тёплой. Хотя бы это правда.",
        "Больничный коридор. Твоё сердце помнит его лучше, чем ты.",
        "Остановись на минуту. Эти лица долго ждали тебя.",
        "Они не сердятся. Они только хотят, чтобы их узнали.",
        "Поворачивай их, пока они не станут такими, какими ты их когда-то видел. Потом иди дальше.",
        "Дыши. Всё кончилось. Кончилось очень давно.",
        "Подожди. Слышишь? Эту песню напевали в этой комнате каждый вечер.",
        "Ты так и не выучил слов. Они были не нужны.",
        "Когда пение смолкло, комнаты начали уменьшаться.",
        "Сыграй её им снова. Остальное они вспомнят сами.",
        "Отсюда комнаты больше не держатся пола. Ты в тот год тоже не держался.",
        "Стой. Впереди то, что ты оставил нарочно.",
        "Ты оставил это, потому что было тяжело. Легче оно не стало.",
        "Можешь оставить его там. Никто тебя не осудит.",
        "Или можешь взять его с собой. Оно всё ещё там и ждёт.",
        "Это воспоминание. Держи его. Оно маленькое, но оно твоё.",
        "Есть и другие, разбросанные вглубь. Некоторые не хотят, чтобы их нашли.",
        "Посмотри, как далеко ты зашёл. Первые комнаты позади — лишь точка света.",
        "Ещё одно. Чувствуешь, как меняется коридор, когда ты несёшь их?",
        "Каждое воспоминание — это тяжесть. Каждая тяжесть — ещё и причина остаться.",
        "Забыть — не то же самое, что потерять. Запомни это, если сможешь.",
        "Три огня, и комната отпускает тебя. Она лишь хотела знать, что ты вернёшься.",
        "Все. Каждый осколок, что ты оставил позади, теперь с тобой.",
        "В начале ты не смог бы это нести. Теперь можешь.",
        "Иди. Осталась одна дверь, и она знает твоё имя.",
        "Это порог. За ним та же комната ждёт тебя снова и снова, пока ты её не увидишь.",
        "Ты сохранил всё. Река памяти течёт сквозь тебя, и ты не тонешь.",
        "Это последний коридор. Что бы ты ни нёс, неси бережно.",
        "Путь открыт. Иди дальше, когда будешь готов.",
    ],
}

END_LETHE = {
    "en": "You let it go. The river of forgetting is quiet, and so are you.",
    "de": "Du hast es losgelassen. Der Fluss des Vergessens ist still, und du bist es auch.",
    "es": "Lo has dejado ir. El río del olvido está en calma, y tú también.",
    "it": "L'hai lasciato andare. Il fiume dell'oblio è quieto, e lo sei anche tu.",
    "fr": "Tu as lâché prise. Le fleuve de l'oubli est calme, et toi aussi.",
    "zh": "你放下了。遗忘之河很安静，你也一样。",
    "ja": "きみは手放した。忘却の川は静かで、きみも静かだ。",
    "ru": "Ты отпустил. Река забвения спокойна, и ты тоже.",
}

# Credits: the title, then pairs of (role, who), then the closing line.
CREDITS = {
    "en": ("A game about memory and forgetting",
           [("Design, code and level", "The Inward studio"),
            ("Pictures, music, sounds and voices", "Made by the game's own tools"),
            ("Texts in eight languages", "The Inward studio")],
           "Thank you for remembering with us."),
    "de": ("Ein Spiel über Erinnern und Vergessen",
           [("Entwurf, Programmierung und Level", "Das Inward-Studio"),
            ("Bilder, Musik, Klänge und Stimmen", "Erzeugt von den Werkzeugen des Spiels"),
            ("Texte in acht Sprachen", "Das Inward-Studio")],
           "Danke, dass du dich mit uns erinnert hast."),
    "es": ("Un juego sobre la memoria y el olvido",
           [("Diseño, programación y nivel", "El estudio Inward"),
            ("Imágenes, música, sonidos y voces", "Creados por las herramientas del propio juego"),
            ("Textos en ocho idiomas", "El estudio Inward")],
           "Gracias por recordar con nosotros."),
    "it": ("Un gioco sulla memoria e sull'oblio",
           [("Progettazione, codice e livello", "Lo studio Inward"),
            ("Immagini, musica, suoni e voci", "Creati dagli strumenti del gioco stesso"),
            ("Testi in otto lingue", "Lo studio Inward")],
           "Grazie per aver ricordato con noi."),
    "fr": ("Un jeu sur la mémoire et l'oubli",
           [("Conception, code et niveau", "Le studio Inward"),
            ("Images, musique, sons et voix", "Créés par les outils du jeu lui-même"),
            ("Textes en huit langues", "Le studio Inward")],
           "Merci de t'être souvenu avec nous."),
    "zh": ("一款关于记忆与遗忘的游戏",
           [("设计、程序与关卡", "Inward 工作室"),
            ("画面、音乐、音效与配音", "由游戏自带的工具生成"),
            ("八种语言的文本", "Inward 工作室")],
           "感谢你和我们一起回忆。"),
    "ja": ("記憶と忘却についてのゲーム",
           [("デザイン・プログラム・レベル", "Inward スタジオ"),
            ("画像・音楽・効果音・声", "ゲーム自身のツールで制作"),
            ("八つの言語のテキスト", "Inward スタジオ")],
           "一緒に思い出してくれて、ありがとう。"),
    "ru": ("Игра о памяти и забвении",
           [("Дизайн, код и уровень", "Студия Inward"),
            ("Изображения, музыка, звуки и голоса", "Созданы инструментами самой игры"),
            ("Тексты на восьми языках", "Студия Inward")],
           "Спасибо, что вспоминал вместе с нами."),
}


def credits_text(lang):
    tagline, roles, thanks = CREDITS[lang]
    parts = ["INWARD", "", tagline, ""]
    for role, who in roles:
        parts += [role, who, ""]
    parts.append(thanks)
    return "\n".join(parts)


def entries(lang):
    out = []
    for key, text in zip(UI_KEYS, UI[lang]):
        out.append((key, text))
    for key, text in zip(ACHIEVEMENT_KEYS, ACHIEVEMENTS[lang]):
        out.append((key, text))
    for code in LANGS:
        out.append((code, LANGUAGE_NAMES[code]))
    for i, text in enumerate(SUBTITLES[lang], start=1):
        out.append(("subtitle_%d" % i, text))
    out.append(("txtEndLethe", END_LETHE[lang]))
    out.append(("creditos", credits_text(lang)))
    # Labels that the refresh of the texts looks up by their object names; the code then sets most
    # of them (the end line, the settings' language and resolution, the credits roll).
    out.append(("textEnd", END_LETHE[lang]))
    out.append(("txtDemo", CREDITS[lang][0]))
    out.append(("txtLang", LANGUAGE_NAMES[lang]))
    out.append(("txtRes", "1920x1080"))
    out.append(("textoScroll", credits_text(lang)))
    out += list(zip(SETTINGS_KEYS, SETTINGS[lang]))
    out += list(zip(NOTICE_KEYS, NOTICES[lang]))
    out += list(zip(PAD_KEYS, PAD[lang]))
    # The tutorials' line for a pad, keyed by its object name; the code writes the action and buttons.
    out.append(("txtTutoMando", "-"))
    return out


def write(root, check=False):
    """Writes the files; with check, only compares and returns the names of those that differ."""
    differ = []
    for lang in LANGS:
        assert len(SUBTITLES[lang]) == 40, lang
        assert len(UI[lang]) == len(UI_KEYS), lang
        assert len(ACHIEVEMENTS[lang]) == len(ACHIEVEMENT_KEYS), lang
        assert len(SETTINGS[lang]) == len(SETTINGS_KEYS), lang
        assert len(NOTICES[lang]) == len(NOTICE_KEYS), lang
        assert len(PAD[lang]) == len(PAD_KEYS), lang
        lines = ['<?xml version="1.0" encoding="utf-8"?>', "<textos>"]
        for key, text in entries(lang):
            assert "]]>" not in text
            lines.append('\t<texto key="%s">' % key)
            lines.append('\t\t<idioma lang="%s"><![CDATA[%s]]></idioma>' % (lang, text))
            lines.append("\t</texto>")
        lines.append("</textos>")
        path = os.path.join(root, "assets", "Textos", "textos-%s.xml" % lang)
        text = "\n".join(lines) + "\n"
        if check:
            with open(path, encoding="utf-8", newline="") as f:
                if f.read() != text:
                    differ.append(path)
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    return differ


if __name__ == "__main__":
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    if sys.argv[1:] == ["--check"]:
        # A text edited in the XML by hand would be lost at the next run: say which files differ.
        differ = write(root, check=True)
        for path in differ:
            print("texts.py would change %s: edit the tables here, then run it" % path)
        sys.exit(1 if differ else 0)
    write(root)
