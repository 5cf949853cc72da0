<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Direction</name>
    <message>
        <source>automatic</source>
        <translation>автоматически</translation>
    </message>
    <message>
        <source>full</source>
        <translation>в обе стороны</translation>
    </message>
</context>
<context>
    <name>FixNotice</name>
    <message>
        <source>The selection was fixed</source>
        <translation>Выделенное исправлено</translation>
    </message>
    <message>
        <source>The words before the caret were fixed</source>
        <translation>Исправлены слова перед курсором</translation>
    </message>
    <message>
        <source>The last fix was undone</source>
        <translation>Последнее исправление отменено</translation>
    </message>
    <message>
        <source>The clipboard was fixed</source>
        <translation>Буфер обмена исправлен</translation>
    </message>
</context>
<context>
    <name>sorviken::desktop::DesktopActions</name>
    <message>
        <source>the clipboard holds no text</source>
        <translation>в буфере обмена нет текста</translation>
    </message>
    <message>
        <source>%1; the clipboard was left as it was</source>
        <translation>%1; буфер обмена оставлен как был</translation>
    </message>
    <message>
        <source>the clipboard is being fixed; the selection was left as it was, press the key again in a moment</source>
        <translation>буфер обмена сейчас исправляется; выделенное оставлено как было, нажмите клавишу ещё раз через мгновение</translation>
    </message>
    <message>
        <source>the selection is being fixed; the clipboard was left as it was</source>
        <translation>выделенное сейчас исправляется; буфер обмена оставлен как был</translation>
    </message>
    <message>
        <source>the clipboard&apos;s text is not valid UTF-8</source>
        <translation>текст в буфере обмена — не правильный UTF-8</translation>
    </message>
    <message>
        <source>the program that owns the clipboard did not answer in %1 s</source>
        <translation>программа, владеющая буфером обмена, не ответила за %1 с</translation>
    </message>
    <message>
        <source>another program took the clipboard while it was read</source>
        <translation>другая программа заняла буфер обмена, пока он читался</translation>
    </message>
    <message>
        <source>the display could not be reached</source>
        <translation>дисплей недоступен</translation>
    </message>
</context>
<context>
    <name>sorviken::desktop::SettingsDialog</name>
    <message>
        <source>Settings — %1</source>
        <translation>Настройки — %1</translation>
    </message>
    <message>
        <source>press a key</source>
        <translation>нажмите клавишу</translation>
    </message>
    <message>
        <source>Click here and press a key or a combination</source>
        <translation>Щёлкните здесь и нажмите клавишу или сочетание</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>Key that fixes:</source>
        <translation>Клавиша исправления:</translation>
    </message>
    <message>
        <source>Direction:</source>
        <translation>Направление:</translation>
    </message>
    <message>
        <source>Switch the layout after a fix</source>
        <translation>Переключать раскладку после исправления</translation>
    </message>
    <message>
        <source>Start on login</source>
        <translation>Запускать при входе</translation>
    </message>
    <message>
        <source>Show a notification after each fix</source>
        <translation>Уведомлять о каждом исправлении</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Основные</translation>
    </message>
    <message>
        <source>Programs where the key does nothing (window class or app id):</source>
        <translation>Программы, в которых клавиша ничего не делает (класс окна или app id):</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Programs</source>
        <translation>Исключения</translation>
    </message>
    <message>
        <source>Words never converted (one a line):</source>
        <translation>Слова, которые никогда не исправляются (по одному в строке):</translation>
    </message>
    <message>
        <source>Words of your own that the automatic direction knows:</source>
        <translation>Свои слова, которые направление «автоматически» знает:</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Слова</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>This key cannot be used: </source>
        <translation>Эта клавиша не подходит: </translation>
    </message>
    <message>
        <source>The key %1 is taken by another program; choose another one.</source>
        <translation>Клавиша %1 уже занята другой программой; выберите другую.</translation>
    </message>
    <message>
        <source>%1 will fix the selection.</source>
        <translation>%1 будет исправлять выделенное.</translation>
    </message>
    <message>
        <source>The key was not saved: </source>
        <translation>Клавиша не сохранена: </translation>
    </message>
    <message>
        <source>The settings were not saved: </source>
        <translation>Настройки не сохранены: </translation>
    </message>
    <message>
        <source>Start on login was not changed: </source>
        <translation>Автозапуск не изменён: </translation>
    </message>
    <message>
        <source>The word list was not saved: </source>
        <translation>Список слов не сохранён: </translation>
    </message>
    <message>
        <source>In this session the desktop holds the key; change it in its own settings.</source>
        <translation>В этом сеансе клавишу держит сам рабочий стол; измените её в его настройках.</translation>
    </message>
    <message>
        <source>Open them</source>
        <translation>Открыть</translation>
    </message>
</context>
<context>
    <name>sorviken::desktop::TrayMenu</name>
    <message>
        <source>Fix the selection</source>
        <translation>Исправить выделенное</translation>
    </message>
    <message>
        <source>Fix the clipboard</source>
        <translation>Исправить буфер обмена</translation>
    </message>
    <message>
        <source>Open the window</source>
        <translation>Открыть окно</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Приостановить</translation>
    </message>
    <message>
        <source>Start on login</source>
        <translation>Запускать при входе</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Настройки…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>no key</source>
        <translation>без клавиши</translation>
    </message>
    <message>
        <source>%1 is paused</source>
        <translation>%1 приостановлена</translation>
    </message>
    <message>
        <source>%1 fixes the selection</source>
        <translation>%1 исправляет выделенное</translation>
    </message>
</context>
</TS>
