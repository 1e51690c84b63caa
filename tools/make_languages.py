#!/usr/bin/env python3
"""Writes the shipped language files modules/i18n/lang_<code>.ini.

Each file carries the general texts 1..116 (the numbering the UI documents use), the six
message texts, the names of the mouse's button slots and the "font/cs" check value. The
check value comes from the langcs tool, which computes it with the program's own code.

usage: tools/make_languages.py [--langcs PATH] [--out DIR]
"""
import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# Texts 1..116. Keep the order: the documents address each text by its number.
ENGLISH = [
    "OPTIONS", "LOOP", "SPEED", "BRIGHTNESS", "DIRECTION", "PAINTING", "EFFECTS",
    "USER DEFINE 1", "USER DEFINE 2", "USER DEFINE 3", "USER DEFINE 4", "USER DEFINE 5",
    "STATIC", "BREATHING", "WAVE", "INDUCTION DARKEN", "MARQUEE", "RIPPLE",
    "INDUCTION BRIGHTEN", "NEON", "MARQUEE COLORFUL", "RAINING", "MARQUEE CIRCLE",
    "SPOTLIGHT", "ROTATION",
    "SKIN", "SOUND", "ANIMATED", "LANGUAGE", "BACKGROUND", "ON", "OFF",  # 26..32
    "TEXT", "SIZE", "COLOR", "BRIGHTNESS", "NORMAL", "LARGER",  # 33..38
    "SKIN 1", "SKIN 2", "SKIN 3", "SKIN 4", "SKIN 5",  # 39..43
    "MACRO", "ACTION", "KEYBOARD", "MOUSE", "MEDIA", "COMBO KEY", "MACRO",  # 44..50
    "LEFT", "RIGHT", "MIDDLE", "BACKWARD", "FORWARD",  # 51..55
    "NEXT TRACK", "PREVIOUS TRACK", "STOP", "PLAY / PAUSE", "MUTE", "VOLUME UP",
    "VOLUME DOWN", "MEDIA SELECT", "MAIL", "CALCULATOR", "MY COMPUTER", "WWW SEARCH",
    "WWW HOME", "WWW BACK", "WWW FORWARD", "WWW STOP", "WWW REFRESH", "WWW FAVORITES",  # ..73
    "KEY", "MACRO", "COLOR", "RESET", "CANCEL", "GAMING MODE", "DELETE", "CUT", "PASTE",
    "COPY", "LOAD", "SAVE", "SENSOR",  # 74..86
    "LED POWER ON", "TWINKLING", "GLIDING", "FINGER MOVING", "VERTICAL FLIPPING", "YO-YO",
    "FIRE KEY", "TRIPLE CLICK", "DPI SWITCH",  # 87..95
    "NORMAL PLAY", "TIMES", "ALWAYS REPEAT", "REPEAT ON PRESSED",  # 96..99
    "POLLING RATE", "CURSOR SPEED", "VERTICAL SCROLL SPEED", "DOUBLE CLICK SPEED",
    "DPI LEVEL", "DPI INDICATOR LED", "DEFAULT", "APPLY", "SCROLL SWAP", "SCROLL UP",
    "SCROLL DOWN", "LED CONTROL", "RENAME", "ALL RESET", "ALL SAVE",  # 100..114
    "DPI +", "DPI -",  # 115, 116
]

SIMPLIFIED = [
    "选项", "循环", "速度", "亮度", "方向", "涂色", "效果",
    "自定义 1", "自定义 2", "自定义 3", "自定义 4", "自定义 5",
    "常亮", "呼吸", "波浪", "感应渐暗", "跑马灯", "涟漪",
    "感应渐亮", "霓虹", "彩色跑马灯", "雨滴", "环形跑马灯",
    "聚光灯", "旋转",
    "皮肤", "声音", "动画", "语言", "背景", "开", "关",
    "文字", "大小", "颜色", "亮度", "标准", "较大",
    "皮肤 1", "皮肤 2", "皮肤 3", "皮肤 4", "皮肤 5",
    "宏", "动作", "键盘", "鼠标", "多媒体", "组合键", "宏",
    "左键", "右键", "中键", "后退", "前进",
    "下一曲", "上一曲", "停止", "播放 / 暂停", "静音", "音量增大",
    "音量减小", "媒体选择", "邮件", "计算器", "我的电脑", "网页搜索",
    "网页主页", "网页后退", "网页前进", "网页停止", "网页刷新", "网页收藏夹",
    "按键", "宏", "颜色", "重置", "取消", "游戏模式", "删除", "剪切", "粘贴",
    "复制", "载入", "保存", "传感器",
    "灯光开启", "闪烁", "滑行", "指尖流动", "垂直翻转", "悠悠球",
    "连发键", "三连击", "DPI 切换",
    "按次数播放", "次", "持续重复", "按住时重复",
    "回报率", "指针速度", "滚轮滚动速度", "双击速度",
    "DPI 档位", "DPI 指示灯", "默认", "应用", "滚轮反向", "滚轮向上",
    "滚轮向下", "灯光控制", "重命名", "全部重置", "全部保存",
    "DPI +", "DPI -",
]

TRADITIONAL = [
    "選項", "循環", "速度", "亮度", "方向", "塗色", "效果",
    "自訂 1", "自訂 2", "自訂 3", "自訂 4", "自訂 5",
    "恆亮", "呼吸", "波浪", "感應漸暗", "跑馬燈", "漣漪",
    "感應漸亮", "霓虹", "彩色跑馬燈", "雨滴", "環形跑馬燈",
    "聚光燈", "旋轉",
    "外觀", "音效", "動畫", "語言", "背景", "開", "關",
    "文字", "大小", "顏色", "亮度", "標準", "較大",
    "外觀 1", "外觀 2", "外觀 3", "外觀 4", "外觀 5",
    "巨集", "動作", "鍵盤", "滑鼠", "多媒體", "組合鍵", "巨集",
    "左鍵", "右鍵", "中鍵", "上一頁", "下一頁",
    "下一首", "上一首", "停止", "播放 / 暫停", "靜音", "音量增加",
    "音量減少", "媒體選擇", "郵件", "計算機", "我的電腦", "網頁搜尋",
    "網頁首頁", "網頁上一頁", "網頁下一頁", "網頁停止", "網頁重新整理", "網頁我的最愛",
    "按鍵", "巨集", "顏色", "重設", "取消", "遊戲模式", "刪除", "剪下", "貼上",
    "複製", "載入", "儲存", "感應器",
    "燈光開啟", "閃爍", "滑行", "指尖流動", "垂直翻轉", "溜溜球",
    "連發鍵", "三連擊", "DPI 切換",
    "依次數播放", "次", "持續重複", "按住時重複",
    "回報率", "游標速度", "滾輪捲動速度", "按兩下速度",
    "DPI 段位", "DPI 指示燈", "預設", "套用", "滾輪反轉", "滾輪向上",
    "滾輪向下", "燈光控制", "重新命名", "全部重設", "全部儲存",
    "DPI +", "DPI -",
]

GERMAN = [
    "OPTIONEN", "SCHLEIFE", "TEMPO", "HELLIGKEIT", "RICHTUNG", "MALEN", "EFFEKTE",
    "EIGENE 1", "EIGENE 2", "EIGENE 3", "EIGENE 4", "EIGENE 5",
    "STATISCH", "ATMEN", "WELLE", "REAKTIV DUNKLER", "LAUFLICHT", "WELLENRINGE",
    "REAKTIV HELLER", "NEON", "LAUFLICHT BUNT", "REGEN", "LAUFLICHT KREIS",
    "SCHEINWERFER", "ROTATION",
    "DESIGN", "TON", "ANIMATIONEN", "SPRACHE", "HINTERGRUND", "AN", "AUS",
    "TEXT", "GRÖSSE", "FARBE", "HELLIGKEIT", "NORMAL", "GRÖSSER",
    "DESIGN 1", "DESIGN 2", "DESIGN 3", "DESIGN 4", "DESIGN 5",
    "MAKRO", "AKTION", "TASTATUR", "MAUS", "MEDIEN", "TASTENKOMBINATION", "MAKRO",
    "LINKS", "RECHTS", "MITTE", "ZURÜCK", "VORWÄRTS",
    "NÄCHSTER TITEL", "VORHERIGER TITEL", "STOPP", "WIEDERGABE / PAUSE", "STUMM", "LAUTER",
    "LEISER", "MEDIENAUSWAHL", "E-MAIL", "RECHNER", "ARBEITSPLATZ", "WEB-SUCHE",
    "WEB-STARTSEITE", "WEB ZURÜCK", "WEB VORWÄRTS", "WEB STOPP", "WEB AKTUALISIEREN",
    "WEB-FAVORITEN",
    "TASTE", "MAKRO", "FARBE", "ZURÜCKSETZEN", "ABBRECHEN", "SPIELMODUS", "LÖSCHEN",
    "AUSSCHNEIDEN", "EINFÜGEN", "KOPIEREN", "LADEN", "SPEICHERN", "SENSOR",
    "BELEUCHTUNG AN", "FUNKELN", "GLEITEN", "FINGERLAUF", "VERTIKAL KIPPEN", "JO-JO",
    "DAUERFEUER", "DREIFACHKLICK", "DPI-WECHSEL",
    "NORMAL ABSPIELEN", "MAL", "STÄNDIG WIEDERHOLEN", "WIEDERHOLEN SOLANGE GEDRÜCKT",
    "ABFRAGERATE", "ZEIGERGESCHWINDIGKEIT", "SCROLLGESCHWINDIGKEIT",
    "DOPPELKLICKGESCHWINDIGKEIT",
    "DPI-STUFE", "DPI-ANZEIGE", "STANDARD", "ÜBERNEHMEN", "SCROLLRICHTUNG TAUSCHEN",
    "SCROLLEN HOCH", "SCROLLEN RUNTER", "LICHTSTEUERUNG", "UMBENENNEN", "ALLES ZURÜCKSETZEN",
    "ALLES SPEICHERN",
    "DPI +", "DPI -",
]

FRENCH = [
    "OPTIONS", "BOUCLE", "VITESSE", "LUMINOSITÉ", "DIRECTION", "PEINTURE", "EFFETS",
    "PERSONNALISÉ 1", "PERSONNALISÉ 2", "PERSONNALISÉ 3", "PERSONNALISÉ 4", "PERSONNALISÉ 5",
    "STATIQUE", "RESPIRATION", "VAGUE", "ASSOMBRISSEMENT RÉACTIF", "CHENILLARD", "ONDULATION",
    "ÉCLAIRCISSEMENT RÉACTIF", "NÉON", "CHENILLARD MULTICOLORE", "PLUIE",
    "CHENILLARD CIRCULAIRE", "PROJECTEUR", "ROTATION",
    "THÈME", "SON", "ANIMATIONS", "LANGUE", "ARRIÈRE-PLAN", "ACTIVÉ", "DÉSACTIVÉ",
    "TEXTE", "TAILLE", "COULEUR", "LUMINOSITÉ", "NORMALE", "GRANDE",
    "THÈME 1", "THÈME 2", "THÈME 3", "THÈME 4", "THÈME 5",
    "MACRO", "ACTION", "CLAVIER", "SOURIS", "MULTIMÉDIA", "COMBINAISON", "MACRO",
    "GAUCHE", "DROIT", "MILIEU", "PRÉCÉDENT", "SUIVANT",
    "PISTE SUIVANTE", "PISTE PRÉCÉDENTE", "ARRÊT", "LECTURE / PAUSE", "MUET", "VOLUME +",
    "VOLUME -", "SÉLECTION MÉDIA", "COURRIER", "CALCULATRICE", "POSTE DE TRAVAIL",
    "RECHERCHE WEB", "ACCUEIL WEB", "WEB PRÉCÉDENT", "WEB SUIVANT", "WEB ARRÊT",
    "WEB ACTUALISER", "WEB FAVORIS",
    "TOUCHE", "MACRO", "COULEUR", "RÉINITIALISER", "ANNULER", "MODE JEU", "SUPPRIMER",
    "COUPER", "COLLER", "COPIER", "CHARGER", "ENREGISTRER", "CAPTEUR",
    "ÉCLAIRAGE ACTIVÉ", "SCINTILLEMENT", "GLISSEMENT", "DOIGTS EN MOUVEMENT",
    "BASCULE VERTICALE", "YO-YO",
    "TIR RAPIDE", "TRIPLE CLIC", "CHANGEMENT DPI",
    "LECTURE NORMALE", "FOIS", "RÉPÉTER EN CONTINU", "RÉPÉTER TANT QU'APPUYÉ",
    "TAUX D'INTERROGATION", "VITESSE DU POINTEUR", "VITESSE DE DÉFILEMENT",
    "VITESSE DU DOUBLE-CLIC",
    "NIVEAU DPI", "VOYANT DPI", "PAR DÉFAUT", "APPLIQUER", "INVERSER LA MOLETTE",
    "MOLETTE HAUT", "MOLETTE BAS", "CONTRÔLE LUMIÈRE", "RENOMMER", "TOUT RÉINITIALISER",
    "TOUT ENREGISTRER",
    "DPI +", "DPI -",
]

# Texts 117 onwards, added after the first table: one row per text, in the order English,
# Simplified Chinese, Traditional Chinese, German, French. The English text is also the
# fallback the program shows when a language file lacks the entry. "%1" stands for a number
# or a name the program fills in.
ADDED = [
    # 117: the recording stopped at the most lines a macro keeps
    ("Recording stopped: a macro keeps at most %1 actions.",
     "录制已停止：一个宏最多保存 %1 个动作。", "錄製已停止：一個巨集最多儲存 %1 個動作。",
     "Aufnahme beendet: Ein Makro fasst höchstens %1 Aktionen.",
     "Enregistrement arrêté : une macro contient au plus %1 actions."),
    # 118..125: the connection indicator and its hover texts
    ("VIRTUAL MOUSE", "虚拟鼠标", "虛擬滑鼠", "VIRTUELLE MAUS", "SOURIS VIRTUELLE"),
    ("CONNECTED", "已连接", "已連線", "VERBUNDEN", "CONNECTÉE"),
    ("NO MOUSE", "未连接鼠标", "未連接滑鼠", "KEINE MAUS", "AUCUNE SOURIS"),
    ("NOT ANSWERING", "无响应", "無回應", "ANTWORTET NICHT", "NE RÉPOND PAS"),
    ("The mouse is connected.", "鼠标已连接。", "滑鼠已連線。", "Die Maus ist verbunden.",
     "La souris est connectée."),
    ("A virtual mouse stands in for the real one: nothing is sent to a device.",
     "正在使用虚拟鼠标：不会向任何设备发送数据。", "正在使用虛擬滑鼠：不會向任何裝置傳送資料。",
     "Eine virtuelle Maus ersetzt die echte: Es wird nichts an ein Gerät gesendet.",
     "Une souris virtuelle remplace la vraie : rien n'est envoyé à un appareil."),
    ("The mouse is not answering: unplug it and plug it in again.",
     "鼠标无响应：请拔下后重新插入。", "滑鼠無回應：請拔下後重新插入。",
     "Die Maus antwortet nicht: Ziehen Sie sie ab und stecken Sie sie wieder ein.",
     "La souris ne répond pas : débranchez-la puis rebranchez-la."),
    ("No mouse found: plug the mouse in.", "未找到鼠标：请插入鼠标。", "找不到滑鼠：請插入滑鼠。",
     "Keine Maus gefunden: Schließen Sie die Maus an.",
     "Aucune souris trouvée : branchez la souris."),
    # 126: the busy overlay while settings go to the mouse
    ("SENDING TO THE MOUSE", "正在写入鼠标", "正在寫入滑鼠", "WIRD AN DIE MAUS GESENDET",
     "ENVOI À LA SOURIS"),
    # 127..129: words of the key, fire and delay fields
    ("PRESS ANY", "请按键", "請按鍵", "DRÜCKEN", "APPUYEZ"),
    ("FIRE", "连发", "連發", "FEUER", "TIR"),
    ("DELAY", "延迟", "延遲", "PAUSE", "DÉLAI"),
    # 130: hover text of a pointer setting the desktop has no place for
    ("Kept with the profile, but this desktop has no setting for it.",
     "已保存在配置文件中，但此桌面没有对应的设置。", "已儲存在設定檔中，但此桌面沒有對應的設定。",
     "Wird im Profil gespeichert, aber dieser Desktop hat keine Einstellung dafür.",
     "Conservé dans le profil, mais ce bureau n'a pas de réglage pour cela."),
    # 131: a thirteenth macro
    ("All twelve macro slots of the mouse are in use. Take a macro off another button first.",
     "鼠标的十二个宏位置已全部占用。请先从其他按键上移除一个宏。",
     "滑鼠的十二個巨集位置已全部占用。請先從其他按鍵上移除一個巨集。",
     "Alle zwölf Makroplätze der Maus sind belegt. Nehmen Sie zuerst einer anderen Taste "
     "ihr Makro.",
     "Les douze emplacements de macro de la souris sont occupés. Retirez d'abord la macro "
     "d'un autre bouton."),
    # 132..157: names a screen reader speaks
    ("Logo", "标志", "標誌", "Logo", "Logo"),
    ("Settings", "设置", "設定", "Einstellungen", "Paramètres"),
    ("Button", "按键", "按鍵", "Taste", "Bouton"),
    ("Function", "功能", "功能", "Funktion", "Fonction"),
    ("Function code", "功能代码", "功能代碼", "Funktionscode", "Code de fonction"),
    ("Mouse function", "鼠标功能", "滑鼠功能", "Mausfunktion", "Fonction souris"),
    ("Media function", "多媒体功能", "多媒體功能", "Medienfunktion", "Fonction multimédia"),
    ("Modifier", "修饰键", "輔助鍵", "Zusatztaste", "Touche de modification"),
    ("First key", "第一个键", "第一個鍵", "Erste Taste", "Première touche"),
    ("Second key", "第二个键", "第二個鍵", "Zweite Taste", "Deuxième touche"),
    ("Macro file", "宏文件", "巨集檔案", "Makrodatei", "Fichier de macro"),
    ("Mouse target", "鼠标目标", "滑鼠目標", "Mausziel", "Cible souris"),
    ("Fire target", "连发目标", "連發目標", "Feuerziel", "Cible du tir"),
    ("Key target", "按键目标", "按鍵目標", "Tastenziel", "Touche cible"),
    ("Repetitions", "重复次数", "重複次數", "Wiederholungen", "Répétitions"),
    ("Add", "添加", "新增", "Hinzufügen", "Ajouter"),
    ("Record", "录制", "錄製", "Aufnehmen", "Enregistrer"),
    ("Delete action", "删除动作", "刪除動作", "Aktion löschen", "Supprimer l'action"),
    ("Add mouse button", "添加鼠标按键", "新增滑鼠按鍵", "Maustaste hinzufügen",
     "Ajouter un bouton de souris"),
    ("Mouse button", "鼠标按键", "滑鼠按鍵", "Maustaste", "Bouton de souris"),
    ("Add key", "添加按键", "新增按鍵", "Taste hinzufügen", "Ajouter une touche"),
    ("Add delay", "添加延迟", "新增延遲", "Pause hinzufügen", "Ajouter un délai"),
    ("Colour number %1", "颜色编号 %1", "顏色編號 %1", "Farbnummer %1", "Numéro de couleur %1"),
    ("Change value %1", "更改数值 %1", "變更數值 %1", "Wert %1 ändern", "Modifier la valeur %1"),
    ("Colour strip", "色条", "色條", "Farbleiste", "Bande de couleurs"),
    ("Slider", "滑块", "滑桿", "Schieberegler", "Curseur"),
    # 158..166: buttons and titles of boxes and file dialogs
    ("OK", "确定", "確定", "OK", "OK"),
    ("Cancel", "取消", "取消", "Abbrechen", "Annuler"),
    ("PROFILE", "配置文件", "設定檔", "PROFIL", "PROFIL"),
    ("SETTINGS", "设置", "設定", "EINSTELLUNGEN", "PARAMÈTRES"),
    ("Open File", "打开文件", "開啟檔案", "Datei öffnen", "Ouvrir un fichier"),
    ("Save File", "保存文件", "儲存檔案", "Datei speichern", "Enregistrer le fichier"),
    ("Profile", "配置文件", "設定檔", "Profil", "Profil"),
    ("Image Files", "图片文件", "圖片檔案", "Bilddateien", "Fichiers image"),
    ("Macro", "宏", "巨集", "Makro", "Macro"),
    # 167..180: files refused or not written: what did not happen, then why
    ("The profile file was not imported", "配置文件未导入", "設定檔未匯入",
     "Die Profildatei wurde nicht importiert", "Le fichier de profil n'a pas été importé"),
    ("The profile was not exported", "配置文件未导出", "設定檔未匯出",
     "Das Profil wurde nicht exportiert", "Le profil n'a pas été exporté"),
    ("The profile was not reset", "配置文件未重置", "設定檔未重設",
     "Das Profil wurde nicht zurückgesetzt", "Le profil n'a pas été réinitialisé"),
    ("The macro file was not imported", "宏文件未导入", "巨集檔案未匯入",
     "Die Makrodatei wurde nicht importiert", "Le fichier de macro n'a pas été importé"),
    ("The macro was not exported", "宏未导出", "巨集未匯出", "Das Makro wurde nicht exportiert",
     "La macro n'a pas été exportée"),
    ("The macro file was not read", "宏文件未读取", "巨集檔案未讀取",
     "Die Makrodatei wurde nicht gelesen", "Le fichier de macro n'a pas été lu"),
    ("The settings were not reset", "设置未重置", "設定未重設",
     "Die Einstellungen wurden nicht zurückgesetzt", "Les paramètres n'ont pas été réinitialisés"),
    ("this file could not be written (is the disk full or read-only?)",
     "无法写入此文件（磁盘是否已满或只读？）", "無法寫入此檔案（磁碟是否已滿或唯讀？）",
     "diese Datei konnte nicht geschrieben werden (ist der Datenträger voll oder "
     "schreibgeschützt?)",
     "ce fichier n'a pas pu être écrit (le disque est-il plein ou en lecture seule ?)"),
    ("this is not a plain file", "这不是普通文件", "這不是一般檔案", "dies ist keine normale Datei",
     "ce n'est pas un fichier ordinaire"),
    ("this file is too large to be a settings file (more than %1 KiB)",
     "此文件过大，不是设置文件（超过 %1 KiB）", "此檔案過大，不是設定檔（超過 %1 KiB）",
     "diese Datei ist zu groß für eine Einstellungsdatei (mehr als %1 KiB)",
     "ce fichier est trop grand pour un fichier de paramètres (plus de %1 Kio)"),
    ("this file could not be read", "无法读取此文件", "無法讀取此檔案",
     "diese Datei konnte nicht gelesen werden", "ce fichier n'a pas pu être lu"),
    ("this file holds a value that cannot be read (damaged or crafted data)",
     "此文件包含无法读取的值（数据已损坏或被篡改）", "此檔案包含無法讀取的值（資料已損毀或遭竄改）",
     "diese Datei enthält einen Wert, der nicht gelesen werden kann (beschädigte oder "
     "manipulierte Daten)",
     "ce fichier contient une valeur illisible (données endommagées ou falsifiées)"),
    ("this is not a settings file", "这不是设置文件", "這不是設定檔",
     "dies ist keine Einstellungsdatei", "ce n'est pas un fichier de paramètres"),
    ("This name cannot be used for a macro.", "此名称不能用作宏名称。", "此名稱不能用作巨集名稱。",
     "Dieser Name kann für ein Makro nicht verwendet werden.",
     "Ce nom ne peut pas être utilisé pour une macro."),
    # 181: a macro longer than the mouse keeps
    ("Out of memory,\nsome command line has been cut.", "存储空间不足，\n部分命令行已被截断。",
     "儲存空間不足，\n部分命令列已被截斷。",
     "Speicher voll,\neinige Befehlszeilen wurden abgeschnitten.",
     "Mémoire pleine,\ncertaines lignes de commande ont été coupées."),
    # 182: notices that arrived while one is shown
    ("Further notices not shown: %1", "未显示的其他通知：%1", "未顯示的其他通知：%1",
     "Weitere nicht angezeigte Mitteilungen: %1", "Autres avis non affichés : %1"),
    # 183: start without a mouse
    ("No Q7 mouse was found.\n\nConnect the mouse and start q7config again, or try the "
     "program on the virtual mouse:\n\n    q7config --demo",
     "未找到 Q7 鼠标。\n\n请连接鼠标后重新启动 q7config，或在虚拟鼠标上试用本程序：\n\n"
     "    q7config --demo",
     "找不到 Q7 滑鼠。\n\n請連接滑鼠後重新啟動 q7config，或在虛擬滑鼠上試用本程式：\n\n"
     "    q7config --demo",
     "Es wurde keine Q7-Maus gefunden.\n\nSchließen Sie die Maus an und starten Sie q7config "
     "erneut, oder probieren Sie das Programm mit der virtuellen Maus aus:\n\n"
     "    q7config --demo",
     "Aucune souris Q7 n'a été trouvée.\n\nBranchez la souris et relancez q7config, ou "
     "essayez le programme avec la souris virtuelle :\n\n    q7config --demo"),
    # 184..195: more names a screen reader speaks, in the case of a sentence
    ("Key", "按键", "按鍵", "Taste", "Touche"),
    ("Times", "次数", "次數", "Anzahl", "Nombre de fois"),
    ("Fire key", "连发键", "連發鍵", "Dauerfeuer-Taste", "Touche de tir"),
    ("Speed", "速度", "速度", "Tempo", "Vitesse"),
    ("Delete", "删除", "刪除", "Löschen", "Supprimer"),
    ("Stop", "停止", "停止", "Stopp", "Arrêter"),
    ("Cut", "剪切", "剪下", "Ausschneiden", "Couper"),
    ("Paste", "粘贴", "貼上", "Einfügen", "Coller"),
    ("Copy", "复制", "複製", "Kopieren", "Copier"),
    ("Delay", "延迟", "延遲", "Pause", "Délai"),
    ("Mouse", "鼠标", "滑鼠", "Maus", "Souris"),
    ("Colour", "颜色", "顏色", "Farbe", "Couleur"),
    # 196: the button that closes the program
    ("Close", "关闭", "關閉", "Schließen", "Fermer"),
    # 197: what a screen reader adds to a page or profile that holds unapplied changes
    ("Holds changes not applied", "有尚未应用的更改", "有尚未套用的變更",
     "Enthält nicht übernommene Änderungen", "Contient des modifications non appliquées"),
    # 198: the undo bar after a macro was deleted; %1 the macro's name
    ("Macro \"%1\" deleted", "宏“%1”已删除", "巨集「%1」已刪除", "Makro „%1“ gelöscht",
     "Macro « %1 » supprimée"),
    # 199..201: the question that closes the unapplied-changes box; %1 a profile's name
    ("Apply them before switching to %1?", "切换到 %1 之前要应用这些更改吗？",
     "切換到 %1 之前要套用這些變更嗎？", "Vor dem Wechsel zu %1 übernehmen?",
     "Les appliquer avant de passer à %1 ?"),
    ("Apply them before loading a file into %1?", "将文件载入 %1 之前要应用这些更改吗？",
     "將檔案載入 %1 之前要套用這些變更嗎？", "Vor dem Laden einer Datei in %1 übernehmen?",
     "Les appliquer avant de charger un fichier dans %1 ?"),
    ("Apply them before resetting %1?", "重置 %1 之前要应用这些更改吗？",
     "重設 %1 之前要套用這些變更嗎？", "Vor dem Zurücksetzen von %1 übernehmen?",
     "Les appliquer avant de réinitialiser %1 ?"),
    # 202: the unapplied-changes box: %1 the profile, %2 the pages, %3 one of 199..201 or 204
    ("%1 holds changes that are not applied yet (%2). %3",
     "%1 有尚未应用的更改（%2）。%3", "%1 有尚未套用的變更（%2）。%3",
     "%1 enthält noch nicht übernommene Änderungen (%2). %3",
     "%1 contient des modifications pas encore appliquées (%2). %3"),
    # 203: the undo bar after a profile reset; %1 the profile's name
    ("%1 reset to the default profile", "%1 已重置为默认配置", "%1 已重設為預設設定檔",
     "%1 auf das Standardprofil zurückgesetzt", "%1 réinitialisé au profil par défaut"),
    # 204: the question of the unapplied-changes box when the program closes
    ("Apply them before closing?", "关闭之前要应用这些更改吗？", "關閉之前要套用這些變更嗎？",
     "Vor dem Schließen übernehmen?", "Les appliquer avant de fermer ?"),
    # 205: the undo bar after ALL RESET
    ("All pages reset to the default profile", "所有页面已重置为默认配置",
     "所有頁面已重設為預設設定檔", "Alle Seiten auf das Standardprofil zurückgesetzt",
     "Toutes les pages réinitialisées au profil par défaut"),
    # 206, 207: the undo bar's button, as shown and as a screen reader names it
    ("UNDO", "撤销", "復原", "RÜCKGÄNGIG", "ANNULER"),
    ("Undo", "撤销", "復原", "Rückgängig", "Annuler"),
    # 208..210: an undo that could not be done; %1 the reason, one of 209, 210 or a file's
    ("Nothing was undone: %1.", "未撤销任何操作：%1。", "未復原任何操作：%1。",
     "Nichts wurde rückgängig gemacht: %1.", "Rien n'a été annulé : %1."),
    ("there is nothing to undo", "没有可撤销的操作", "沒有可復原的操作",
     "es gibt nichts rückgängig zu machen", "il n'y a rien à annuler"),
    ("the files have changed since", "文件在此之后已被更改", "檔案在此之後已被變更",
     "die Dateien haben sich seitdem geändert", "les fichiers ont changé depuis"),
    # 211..215: the window shown while no mouse is plugged in
    ("Q7 Configurator", "Q7 配置程序", "Q7 設定程式", "Q7-Konfigurator", "Configurateur Q7"),
    ("Plug in your Q7", "请插入您的 Q7", "請插入您的 Q7", "Schließen Sie Ihre Q7 an",
     "Branchez votre Q7"),
    ("The configurator opens by itself as soon as the mouse is connected.",
     "鼠标一连接，配置程序就会自动打开。", "滑鼠一連接，設定程式就會自動開啟。",
     "Der Konfigurator öffnet sich von selbst, sobald die Maus angeschlossen ist.",
     "Le configurateur s'ouvre de lui-même dès que la souris est branchée."),
    ("Try the virtual mouse", "试用虚拟鼠标", "試用虛擬滑鼠", "Virtuelle Maus ausprobieren",
     "Essayer la souris virtuelle"),
    ("Quit", "退出", "結束", "Beenden", "Quitter"),
    # 216: said beside the red mark under the action list while a macro is recorded
    ("RECORDING", "正在录制", "正在錄製", "AUFNAHME", "ENREGISTREMENT"),
    # 217: the unapplied-changes question for the settings panel; %1 what is about to
    # happen (204)
    ("The settings hold changes that are not stored yet. %1",
     "设置中有尚未保存的更改。%1", "設定中有尚未儲存的變更。%1",
     "Die Einstellungen enthalten noch nicht gespeicherte Änderungen. %1",
     "Les réglages contiennent des modifications pas encore enregistrées. %1"),
]

# msg/0..5: macro too long (title, text); unreadable picture (title, text followed by the
# path); last left button (title, question).
MESSAGES = {
    "en": [
        "Macro too long",
        "This macro is longer than the device can store. The actions that do not fit are "
        "left out.",
        "Picture not readable",
        "This picture file could not be read: ",
        "Confirm change",
        "This is the last button that works as the left mouse button. After changing it "
        "you may no longer be able to click with the mouse. Change it anyway?",
    ],
    "zh_CN": [
        "宏过长",
        "该宏超出设备可存储的长度，放不下的动作将被舍弃。",
        "无法读取图片",
        "无法读取此图片文件：",
        "确认更改",
        "这是最后一个具有鼠标左键功能的按键。更改后可能无法再用鼠标点击。仍要更改吗？",
    ],
    "zh_TW": [
        "巨集過長",
        "此巨集超出裝置可儲存的長度，放不下的動作將被捨棄。",
        "無法讀取圖片",
        "無法讀取此圖片檔案：",
        "確認變更",
        "這是最後一個具有滑鼠左鍵功能的按鍵。變更後可能無法再用滑鼠點擊。仍要變更嗎？",
    ],
    "de": [
        "Makro zu lang",
        "Dieses Makro ist länger, als das Gerät speichern kann. Aktionen, die nicht mehr "
        "passen, werden weggelassen.",
        "Bild nicht lesbar",
        "Diese Bilddatei konnte nicht gelesen werden: ",
        "Änderung bestätigen",
        "Dies ist die letzte Taste mit der Funktion der linken Maustaste. Nach der Änderung "
        "können Sie mit der Maus unter Umständen nicht mehr klicken. Trotzdem ändern?",
    ],
    "fr": [
        "Macro trop longue",
        "Cette macro dépasse ce que l'appareil peut enregistrer. Les actions en trop sont "
        "ignorées.",
        "Image illisible",
        "Impossible de lire ce fichier image : ",
        "Confirmer la modification",
        "C'est le dernier bouton qui fait office de bouton gauche de la souris. Après la "
        "modification, vous ne pourrez peut-être plus cliquer avec la souris. Modifier "
        "quand même ?",
    ],
}

# msg/6 onwards: the failures the user is told of, a title and a text each, in the order
# change not taken, mouse not answering, settings not saved (followed by the file), language
# file altered (followed by the file), mouse unplugged.
FAILURES = {
    "en": [
        ('Change not taken',
         'The mouse did not take the last change. Check that it is plugged in, then make the change again.'),
        ('Mouse not answering',
         'The mouse stopped answering. Settings shown may not be the ones it holds; unplug it and plug it in again.'),
        ('Settings not saved',
         'The settings could not be saved: '),
        ('Language file altered',
         'The texts of the language file do not match its checksum, so no setting is sent to the mouse. Choose another language, or reinstall the program to restore the file: '),
        ('Mouse unplugged',
         'The mouse was unplugged. Plug it in again to go on setting it up.'),
    ],
    "zh_CN": [
        ('更改未生效',
         '鼠标未接受上一次更改。请检查鼠标是否已插好，然后重新更改。'),
        ('鼠标无响应',
         '鼠标已停止响应。显示的设置可能与鼠标中的不同；请拔下后重新插入。'),
        ('设置未保存',
         '无法保存设置：'),
        ('语言文件已被修改',
         '语言文件的文字与其校验值不符，因此不会向鼠标发送任何设置。请选择其他语言，或重新安装本程序以恢复该文件：'),
        ('鼠标已拔出',
         '鼠标已被拔出。请重新插入后继续设置。'),
    ],
    "zh_TW": [
        ('變更未生效',
         '滑鼠未接受上一次變更。請檢查滑鼠是否已插好，然後重新變更。'),
        ('滑鼠無回應',
         '滑鼠已停止回應。顯示的設定可能與滑鼠中的不同；請拔下後重新插入。'),
        ('設定未儲存',
         '無法儲存設定：'),
        ('語言檔案已被修改',
         '語言檔案的文字與其檢查值不符，因此不會向滑鼠傳送任何設定。請選擇其他語言，或重新安裝本程式以還原該檔案：'),
        ('滑鼠已拔出',
         '滑鼠已被拔出。請重新插入後繼續設定。'),
    ],
    "de": [
        ('Änderung nicht übernommen',
         'Die Maus hat die letzte Änderung nicht übernommen. Prüfen Sie, ob sie angeschlossen ist, und nehmen Sie die Änderung erneut vor.'),
        ('Maus antwortet nicht',
         'Die Maus antwortet nicht mehr. Die angezeigten Einstellungen sind vielleicht nicht die, die sie hält; ziehen Sie sie ab und stecken Sie sie wieder ein.'),
        ('Einstellungen nicht gespeichert',
         'Die Einstellungen konnten nicht gespeichert werden: '),
        ('Sprachdatei verändert',
         'Die Texte der Sprachdatei passen nicht zu ihrer Prüfsumme, daher wird keine Einstellung an die Maus gesendet. Wählen Sie eine andere Sprache oder installieren Sie das Programm neu, um die Datei wiederherzustellen: '),
        ('Maus abgezogen',
         'Die Maus wurde abgezogen. Stecken Sie sie wieder ein, um mit der Einrichtung fortzufahren.'),
    ],
    "fr": [
        ('Modification non prise en compte',
         "La souris n'a pas pris en compte la dernière modification. Vérifiez qu'elle est branchée, puis refaites la modification."),
        ('La souris ne répond pas',
         "La souris ne répond plus. Les paramètres affichés ne sont peut-être pas ceux qu'elle contient ; débranchez-la puis rebranchez-la."),
        ('Paramètres non enregistrés',
         "Les paramètres n'ont pas pu être enregistrés : "),
        ('Fichier de langue modifié',
         "Les textes du fichier de langue ne correspondent pas à sa somme de contrôle, aucun réglage n'est donc envoyé à la souris. Choisissez une autre langue, ou réinstallez le programme pour restaurer le fichier : "),
        ('Souris débranchée',
         'La souris a été débranchée. Rebranchez-la pour continuer à la configurer.'),
    ],
}

# Names of the button slots the mouse has (0..6, 14, 15); every other slot stays empty,
# which hides it on the button page.
SLOTS = {
    "en": {0: "LEFT BUTTON", 1: "RIGHT BUTTON", 2: "MIDDLE BUTTON", 3: "FORWARD BUTTON",
           4: "BACKWARD BUTTON", 5: "DPI BUTTON", 6: "LIGHT BUTTON", 14: "WHEEL UP",
           15: "WHEEL DOWN"},
    "zh_CN": {0: "左键", 1: "右键", 2: "中键", 3: "前进键", 4: "后退键", 5: "DPI 键",
              6: "灯光键", 14: "滚轮向上", 15: "滚轮向下"},
    "zh_TW": {0: "左鍵", 1: "右鍵", 2: "中鍵", 3: "前進鍵", 4: "後退鍵", 5: "DPI 鍵",
              6: "燈光鍵", 14: "滾輪向上", 15: "滾輪向下"},
    "de": {0: "LINKE TASTE", 1: "RECHTE TASTE", 2: "MITTLERE TASTE", 3: "VORWÄRTS-TASTE",
           4: "ZURÜCK-TASTE", 5: "DPI-TASTE", 6: "LICHTTASTE", 14: "RAD HOCH",
           15: "RAD RUNTER"},
    "fr": {0: "BOUTON GAUCHE", 1: "BOUTON DROIT", 2: "BOUTON DU MILIEU", 3: "BOUTON AVANT",
           4: "BOUTON ARRIÈRE", 5: "BOUTON DPI", 6: "BOUTON LUMIÈRE", 14: "MOLETTE HAUT",
           15: "MOLETTE BAS"},
}

# code (QLocale language number, country number; 000 = no country) -> contents
LANGUAGES = [
    ("031000", "Arial", ENGLISH, "en"),        # ENGLISH
    ("025044", "sans-serif", SIMPLIFIED, "zh_CN"),  # CHINESE (Simp)
    ("025208", "sans-serif", TRADITIONAL, "zh_TW"),  # CHINESE (Trad)
    ("042000", "Arial", GERMAN, "de"),         # GERMAN
    ("037000", "Arial", FRENCH, "fr"),         # FRENCH
]

SLOT_SECTION = "Q7_5B7E20D"
SLOT_COUNT = 16
TEXT_COUNT = 116 + len(ADDED)
ADDED_COLUMN = {"en": 0, "zh_CN": 1, "zh_TW": 2, "de": 3, "fr": 4}


def quote(text):
    # Always quoted: keeps commas from turning a text into a list and keeps leading and
    # trailing spaces (a message that is followed by a path ends in one).
    # A line break becomes the escape QSettings reads back as one.
    return ('"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
            + '"')


def render(family, texts, messages, slots, cs):
    lines = ["[font]", "family=" + quote(family), "total=%d" % len(texts), "cs=" + cs, "",
             "[strings]"]
    lines += ["%d=%s" % (k, quote(t)) for k, t in enumerate(texts, start=1)]
    lines += ["", "[msg]"]
    lines += ["%d=%s" % (i, quote(m)) for i, m in enumerate(messages)]
    lines += ["", "[%s]" % SLOT_SECTION]
    lines += ["%d=%s" % (j, quote(slots.get(j, ""))) for j in range(SLOT_COUNT)]
    return "\n".join(lines) + "\n"


def write_atomic(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--langcs", default=os.path.join(ROOT, "build", "tools", "langcs"))
    ap.add_argument("--out", default=os.path.join(ROOT, "modules", "i18n"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for code, family, first, key in LANGUAGES:
        texts = first + [row[ADDED_COLUMN[key]] for row in ADDED]
        if len(texts) != TEXT_COUNT or len(MESSAGES[key]) != 6 or len(FAILURES[key]) != 5:
            sys.exit("lang_%s: %d texts, %d messages" % (code, len(texts), len(MESSAGES[key])))
        messages = MESSAGES[key] + [m for pair in FAILURES[key] for m in pair]
        path = os.path.join(args.out, "lang_%s.ini" % code)
        # First without a check value, then with the one the tool reads off that file.
        write_atomic(path, render(family, texts, messages, SLOTS[key], ""))
        cs = subprocess.run([args.langcs, path], check=True, capture_output=True,
                            text=True).stdout.strip()
        if not cs.isdigit():
            sys.exit("langcs gave %r for %s" % (cs, path))
        write_atomic(path, render(family, texts, messages, SLOTS[key], cs))
        subprocess.run([args.langcs, "--check", path], check=True)
        print("%s  cs=%s" % (path, cs))


if __name__ == "__main__":
    main()
