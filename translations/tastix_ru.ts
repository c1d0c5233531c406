<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>BinarySaveQuestion</name>
    <message>
        <source>Attention</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>The %1 image does not keep everything this layout holds:
%2
Save anyway?</source>
        <translation>Образ %1 сохраняет не всё, что содержит эта раскладка:
%2
Всё равно сохранить?</translation>
    </message>
</context>
<context>
    <name>CodeBytes</name>
    <message>
        <source>%1: not a valid code sequence</source>
        <translation>%1: недопустимая последовательность кодов</translation>
    </message>
    <message>
        <source>%1: %2 bytes, %3 more than %4</source>
        <translation>%1: %2 байт, на %3 больше %4</translation>
    </message>
    <message>
        <source>%1: %2 bytes, %3 of %4 left</source>
        <translation>%1: %2 байт, осталось %3 из %4</translation>
    </message>
</context>
<context>
    <name>CodesDialog</name>
    <message>
        <source>Scancodes</source>
        <translation>Скан-коды</translation>
    </message>
    <message>
        <source>Press the keys to record while this list has the focus and &quot;Record&quot; is on</source>
        <translation>Нажимайте клавиши, пока список в фокусе и включена «Запись»</translation>
    </message>
    <message>
        <source>While on, the keys pressed in the list are recorded; Escape turns it off</source>
        <translation>Пока включено, нажатые в списке клавиши записываются; Escape выключает запись</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>&quot;+&quot; marks press key scancodes, &quot;-&quot; release key scancodes.</source>
        <translation>«+» отмечает скан-коды нажатия клавиши, «-» — скан-коды отпускания.</translation>
    </message>
    <message>
        <source>The TAB and ESC keys are added with the &quot;Select...&quot; button.</source>
        <translation>Клавиши TAB и ESC добавляются кнопкой «Выбрать...».</translation>
    </message>
    <message>
        <source>&amp;Record</source>
        <translation>&amp;Запись</translation>
    </message>
    <message>
        <source>&amp;Select...</source>
        <translation>&amp;Выбрать...</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Добавить...</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Очистить</translation>
    </message>
</context>
<context>
    <name>CodesFieldMenu</name>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Select scancodes</source>
        <translation>Выбрать скан-коды</translation>
    </message>
    <message>
        <source>Select press codes</source>
        <translation>Выбрать коды нажатия</translation>
    </message>
    <message>
        <source>Select release codes</source>
        <translation>Выбрать коды отпускания</translation>
    </message>
</context>
<context>
    <name>CommandState</name>
    <message>
        <source>%1 %2</source>
        <comment>Undo Replace</comment>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>CstKeyDialog</name>
    <message>
        <source>New key</source>
        <translation>Новая клавиша</translation>
    </message>
    <message>
        <source>&amp;Scancode, hex:</source>
        <translation>&amp;Скан-код (hex):</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
</context>
<context>
    <name>ErrorWords</name>
    <message>
        <source>The keyboard&apos;s answer was damaged: check the cable, then unplug the keyboard and plug it in again.</source>
        <translation>Ответ клавиатуры искажён: проверьте кабель, затем отключите клавиатуру и подключите её снова.</translation>
    </message>
    <message>
        <source>Unplug the keyboard, plug it in again and repeat.</source>
        <translation>Отключите клавиатуру, подключите её снова и повторите.</translation>
    </message>
    <message>
        <source>The keyboard has gone: plug it in again and click &quot;Update&quot; in the Device toolbar.</source>
        <translation>Клавиатура отключилась: подключите её снова и нажмите «Обновить» на панели «Устройство».</translation>
    </message>
    <message>
        <source>The access rule for the keyboards is missing: install it with Device, Install keyboard driver PS/2, or with &quot;sudo tastix -install&quot;.</source>
        <translation>Нет правила доступа к клавиатурам: установите его командой «Устройство», «Установить драйвер клавиатуры PS/2» или командой «sudo tastix -install».</translation>
    </message>
    <message>
        <source>Write again; if it fails again, check the cable and plug the keyboard in again.</source>
        <translation>Запишите ещё раз; если снова не удастся, проверьте кабель и подключите клавиатуру заново.</translation>
    </message>
    <message>
        <source>Check the cable, and that the keyboard is the one chosen in the device list.</source>
        <translation>Проверьте кабель и то, что клавиатура выбрана в списке устройств.</translation>
    </message>
    <message>
        <source>Choose a keyboard in the device list.</source>
        <translation>Выберите клавиатуру в списке устройств.</translation>
    </message>
    <message>
        <source>Another program holds the keyboard (another Tastix or tastix-cli): close it or let it finish, then repeat.</source>
        <translation>Клавиатура занята другой программой (другим Tastix или tastix-cli): закройте её или дождитесь окончания, затем повторите.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Error report not sent</source>
        <translation>Отчёт об ошибке не отправлен</translation>
    </message>
    <message>
        <source>Error reading the layout</source>
        <translation>Ошибка чтения раскладки</translation>
    </message>
    <message>
        <source>Keyboard definitions not loaded</source>
        <translation>Описания клавиатур не загружены</translation>
    </message>
    <message>
        <source>Keyboard definition not loaded</source>
        <translation>Описание клавиатуры не загружено</translation>
    </message>
    <message>
        <source>Code tables not loaded</source>
        <translation>Таблицы кодов не загружены</translation>
    </message>
    <message>
        <source>Keyboard mode not switched</source>
        <translation>Режим клавиатуры не переключён</translation>
    </message>
    <message>
        <source>Waiting for the keyboard</source>
        <translation>Ожидание клавиатуры</translation>
    </message>
    <message>
        <source>Update check</source>
        <translation>Проверка обновлений</translation>
    </message>
    <message>
        <source>Write the keyboard&apos;s firmware again with Device, Update keyboard firmware.</source>
        <translation>Запишите прошивку клавиатуры заново командой «Устройство», «Обновить прошивку клавиатуры».</translation>
    </message>
    <message>
        <source>The keyboard&apos;s firmware does not know this command: update it with Device, Update keyboard firmware.</source>
        <translation>Прошивка клавиатуры не знает этой команды: обновите её командой «Устройство», «Обновить прошивку клавиатуры».</translation>
    </message>
</context>
<context>
    <name>FileFilters</name>
    <message>
        <source>All files</source>
        <translation>Все файлы</translation>
    </message>
    <message>
        <source>Text file</source>
        <translation>Текстовый файл</translation>
    </message>
    <message>
        <source>Keyboard program</source>
        <translation>Программа клавиатуры</translation>
    </message>
    <message>
        <source>Tastix layout</source>
        <translation>Раскладка Tastix</translation>
    </message>
    <message>
        <source>Tastix image</source>
        <translation>Образ Tastix</translation>
    </message>
    <message>
        <source>Tastix image, program 1.3</source>
        <translation>Образ Tastix, программа 1.3</translation>
    </message>
    <message>
        <source>Tastix image, program 2.8</source>
        <translation>Образ Tastix, программа 2.8</translation>
    </message>
    <message>
        <source>Tastix image, program 3.0</source>
        <translation>Образ Tastix, программа 3.0</translation>
    </message>
</context>
<context>
    <name>FindDialog</name>
    <message>
        <source>Find</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Найти:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Findings</name>
    <message>
        <source>Keylock</source>
        <translation>Ключ-замок</translation>
    </message>
    <message>
        <source>Scroll wheel</source>
        <translation>Колесо прокрутки</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>Press scancodes</source>
        <translation>Скан-коды нажатия</translation>
    </message>
    <message>
        <source>Release scancodes</source>
        <translation>Скан-коды отпускания</translation>
    </message>
    <message>
        <source>IButton reader</source>
        <translation>Считыватель iButton</translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation>Префикс</translation>
    </message>
    <message>
        <source>Suffix</source>
        <translation>Суффикс</translation>
    </message>
    <message>
        <source>Magnetic stripe reader</source>
        <translation>Считыватель магнитных карт</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Звук</translation>
    </message>
    <message>
        <source>Layer %1</source>
        <translation>Слой %1</translation>
    </message>
    <message>
        <source>Position %1</source>
        <translation>Положение %1</translation>
    </message>
    <message>
        <source>Track %1</source>
        <translation>Дорожка %1</translation>
    </message>
    <message>
        <source>%1.  Scancode %2: No release scancode defined</source>
        <translation>%1.  Скан-код %2: не задан код отпускания</translation>
    </message>
    <message>
        <source>%1.  Scancode %2: Release scancode is before press scancode</source>
        <translation>%1.  Скан-код %2: код отпускания стоит раньше кода нажатия</translation>
    </message>
    <message>
        <source>%1: position count %2 differs from the keyboard model&apos;s %3</source>
        <translation>%1: положений %2, а у модели клавиатуры %3</translation>
    </message>
    <message>
        <source>%1. String %2 Replaced for %3</source>
        <translation>%1. Строка %2 заменена на %3</translation>
    </message>
    <message>
        <source>%1. String %2 found</source>
        <translation>%1. Найдена строка %2</translation>
    </message>
</context>
<context>
    <name>FormatLosses</name>
    <message numerus="yes">
        <source>%n key that sends no macro loses its codes</source>
        <translation>
            <numerusform>%n клавиша без макроса теряет свои коды</numerusform>
            <numerusform>%n клавиши без макроса теряют свои коды</numerusform>
            <numerusform>%n клавиш без макроса теряют свои коды</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n keys that send no macro lose their codes</source>
        <translation>
            <numerusform>%n клавиша без макроса теряет свои коды</numerusform>
            <numerusform>%n клавиши без макроса теряют свои коды</numerusform>
            <numerusform>%n клавиш без макроса теряют свои коды</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n key loses its picture or caption</source>
        <translation>
            <numerusform>%n клавиша теряет рисунок или надпись</numerusform>
            <numerusform>%n клавиши теряют рисунок или надпись</numerusform>
            <numerusform>%n клавиш теряют рисунок или надпись</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n keys lose their picture or caption</source>
        <translation>
            <numerusform>%n клавиша теряет рисунок или надпись</numerusform>
            <numerusform>%n клавиши теряют рисунок или надпись</numerusform>
            <numerusform>%n клавиш теряют рисунок или надпись</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n key loses its note</source>
        <translation>
            <numerusform>%n клавиша теряет примечание</numerusform>
            <numerusform>%n клавиши теряют примечание</numerusform>
            <numerusform>%n клавиш теряют примечание</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n keys lose their note</source>
        <translation>
            <numerusform>%n клавиша теряет примечание</numerusform>
            <numerusform>%n клавиши теряют примечание</numerusform>
            <numerusform>%n клавиш теряют примечание</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n unassigned key loses its sound or repeat</source>
        <translation>
            <numerusform>%n неназначенная клавиша теряет звук или автоповтор</numerusform>
            <numerusform>%n неназначенные клавиши теряют звук или автоповтор</numerusform>
            <numerusform>%n неназначенных клавиш теряют звук или автоповтор</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n unassigned keys lose their sound or repeat</source>
        <translation>
            <numerusform>%n неназначенная клавиша теряет звук или автоповтор</numerusform>
            <numerusform>%n неназначенные клавиши теряют звук или автоповтор</numerusform>
            <numerusform>%n неназначенных клавиш теряют звук или автоповтор</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n grouped key becomes a copy of the first key of its group</source>
        <translation>
            <numerusform>%n клавиша группы становится копией первой клавиши группы</numerusform>
            <numerusform>%n клавиши групп становятся копиями первой клавиши группы</numerusform>
            <numerusform>%n клавиш групп становятся копиями первой клавиши группы</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n grouped keys become copies of the first key of their group</source>
        <translation>
            <numerusform>%n клавиша группы становится копией первой клавиши группы</numerusform>
            <numerusform>%n клавиши групп становятся копиями первой клавиши группы</numerusform>
            <numerusform>%n клавиш групп становятся копиями первой клавиши группы</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n magnetic stripe reader section is lost: the model has no reader</source>
        <translation>
            <numerusform>%n раздел считывателя магнитных карт теряется: у модели нет считывателя</numerusform>
            <numerusform>%n раздела считывателя магнитных карт теряются: у модели нет считывателя</numerusform>
            <numerusform>%n разделов считывателя магнитных карт теряются: у модели нет считывателя</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n magnetic stripe reader sections are lost: the model has no reader</source>
        <translation>
            <numerusform>%n раздел считывателя магнитных карт теряется: у модели нет считывателя</numerusform>
            <numerusform>%n раздела считывателя магнитных карт теряются: у модели нет считывателя</numerusform>
            <numerusform>%n разделов считывателя магнитных карт теряются: у модели нет считывателя</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n reader track that the model lacks loses its prefix and suffix</source>
        <translation>
            <numerusform>%n дорожка, которой нет у модели, теряет префикс и суффикс</numerusform>
            <numerusform>%n дорожки, которых нет у модели, теряют префикс и суффикс</numerusform>
            <numerusform>%n дорожек, которых нет у модели, теряют префикс и суффикс</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n reader tracks that the model lacks lose their prefix and suffix</source>
        <translation>
            <numerusform>%n дорожка, которой нет у модели, теряет префикс и суффикс</numerusform>
            <numerusform>%n дорожки, которых нет у модели, теряют префикс и суффикс</numerusform>
            <numerusform>%n дорожек, которых нет у модели, теряют префикс и суффикс</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n key lock position beyond the model&apos;s count is lost</source>
        <translation>
            <numerusform>%n положение замка сверх числа модели теряется</numerusform>
            <numerusform>%n положения замка сверх числа модели теряются</numerusform>
            <numerusform>%n положений замка сверх числа модели теряются</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n key lock positions beyond the model&apos;s count are lost</source>
        <translation>
            <numerusform>%n положение замка сверх числа модели теряется</numerusform>
            <numerusform>%n положения замка сверх числа модели теряются</numerusform>
            <numerusform>%n положений замка сверх числа модели теряются</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n key lock position that switches layers loses its codes</source>
        <translation>
            <numerusform>%n положение замка, переключающее слой, теряет коды</numerusform>
            <numerusform>%n положения замка, переключающие слой, теряют коды</numerusform>
            <numerusform>%n положений замка, переключающих слой, теряют коды</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n key lock positions that switch layers lose their codes</source>
        <translation>
            <numerusform>%n положение замка, переключающее слой, теряет коды</numerusform>
            <numerusform>%n положения замка, переключающие слой, теряют коды</numerusform>
            <numerusform>%n положений замка, переключающих слой, теряют коды</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n iButton reader section is lost</source>
        <translation>
            <numerusform>%n раздел считывателя iButton теряется</numerusform>
            <numerusform>%n раздела считывателя iButton теряются</numerusform>
            <numerusform>%n разделов считывателя iButton теряются</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n iButton reader sections are lost</source>
        <translation>
            <numerusform>%n раздел считывателя iButton теряется</numerusform>
            <numerusform>%n раздела считывателя iButton теряются</numerusform>
            <numerusform>%n разделов считывателя iButton теряются</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n registered iButton key is lost: the reader sends key data</source>
        <translation>
            <numerusform>%n зарегистрированный ключ iButton теряется: считыватель передаёт код ключа</numerusform>
            <numerusform>%n зарегистрированных ключа iButton теряются: считыватель передаёт код ключа</numerusform>
            <numerusform>%n зарегистрированных ключей iButton теряются: считыватель передаёт код ключа</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n registered iButton keys are lost: the reader sends key data</source>
        <translation>
            <numerusform>%n зарегистрированный ключ iButton теряется: считыватель передаёт код ключа</numerusform>
            <numerusform>%n зарегистрированных ключа iButton теряются: считыватель передаёт код ключа</numerusform>
            <numerusform>%n зарегистрированных ключей iButton теряются: считыватель передаёт код ключа</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n iButton default key loses its settings: the reader sends key data</source>
        <translation>
            <numerusform>%n ключ iButton по умолчанию теряет настройки: считыватель передаёт код ключа</numerusform>
            <numerusform>%n ключа iButton по умолчанию теряют настройки: считыватели передают код ключа</numerusform>
            <numerusform>%n ключей iButton по умолчанию теряют настройки: считыватели передают код ключа</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n iButton default keys lose their settings: the readers send key data</source>
        <translation>
            <numerusform>%n ключ iButton по умолчанию теряет настройки: считыватель передаёт код ключа</numerusform>
            <numerusform>%n ключа iButton по умолчанию теряют настройки: считыватели передают код ключа</numerusform>
            <numerusform>%n ключей iButton по умолчанию теряют настройки: считыватели передают код ключа</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n iButton reader in search mode loses its prefix, suffix and sound</source>
        <translation>
            <numerusform>%n считыватель iButton в режиме поиска теряет префикс, суффикс и звук</numerusform>
            <numerusform>%n считывателя iButton в режиме поиска теряют префикс, суффикс и звук</numerusform>
            <numerusform>%n считывателей iButton в режиме поиска теряют префикс, суффикс и звук</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n iButton readers in search mode lose their prefix, suffix and sound</source>
        <translation>
            <numerusform>%n считыватель iButton в режиме поиска теряет префикс, суффикс и звук</numerusform>
            <numerusform>%n считывателя iButton в режиме поиска теряют префикс, суффикс и звук</numerusform>
            <numerusform>%n считывателей iButton в режиме поиска теряют префикс, суффикс и звук</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n iButton default key loses its number</source>
        <translation>
            <numerusform>%n ключ iButton по умолчанию теряет номер</numerusform>
            <numerusform>%n ключа iButton по умолчанию теряют номер</numerusform>
            <numerusform>%n ключей iButton по умолчанию теряют номер</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n iButton default keys lose their number</source>
        <translation>
            <numerusform>%n ключ iButton по умолчанию теряет номер</numerusform>
            <numerusform>%n ключа iButton по умолчанию теряют номер</numerusform>
            <numerusform>%n ключей iButton по умолчанию теряют номер</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n scroll wheel section is lost</source>
        <translation>
            <numerusform>%n раздел колеса прокрутки теряется</numerusform>
            <numerusform>%n раздела колеса прокрутки теряются</numerusform>
            <numerusform>%n разделов колеса прокрутки теряются</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n scroll wheel sections are lost</source>
        <translation>
            <numerusform>%n раздел колеса прокрутки теряется</numerusform>
            <numerusform>%n раздела колеса прокрутки теряются</numerusform>
            <numerusform>%n разделов колеса прокрутки теряются</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>IButtonDialog</name>
    <message>
        <source>IButton key</source>
        <translation>Ключ iButton</translation>
    </message>
    <message>
        <source>Send IButton &amp;data</source>
        <translation>Передавать &amp;данные iButton</translation>
    </message>
    <message>
        <source>&amp;Search key number in the list</source>
        <translation>&amp;Искать номер ключа в списке</translation>
    </message>
    <message>
        <source>&amp;Prefix:</source>
        <translation>&amp;Префикс:</translation>
    </message>
    <message>
        <source>Select scancodes for this field</source>
        <translation>Выбрать скан-коды для этого поля</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Su&amp;ffix:</source>
        <translation>С&amp;уффикс:</translation>
    </message>
    <message>
        <source>&amp;Notes:</source>
        <translation>&amp;Мелодия:</translation>
    </message>
    <message>
        <source>Play the sound on the keyboard</source>
        <translation>Проиграть звук на клавиатуре</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Проиграть</translation>
    </message>
    <message>
        <source>Edit the sound</source>
        <translation>Изменить звук</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Ключи</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>Доб&amp;авить</translation>
    </message>
    <message>
        <source>&amp;Change</source>
        <translation>Изм&amp;енить</translation>
    </message>
    <message>
        <source>D&amp;elete</source>
        <translation>Уда&amp;лить</translation>
    </message>
    <message>
        <source>Delete a&amp;ll</source>
        <translation>Удалить &amp;все</translation>
    </message>
</context>
<context>
    <name>IButtonKeyDialog</name>
    <message>
        <source>IButton key</source>
        <translation>Ключ iButton</translation>
    </message>
    <message>
        <source>Key &amp;ID:</source>
        <translation>&amp;Код ключа:</translation>
    </message>
    <message>
        <source>&amp;Action:</source>
        <translation>&amp;Действие:</translation>
    </message>
    <message>
        <source>&amp;Scancodes:</source>
        <translation>&amp;Скан-коды:</translation>
    </message>
    <message>
        <source>Select scancodes for this field</source>
        <translation>Выбрать скан-коды для этого поля</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>&amp;Notes:</source>
        <translation>&amp;Мелодия:</translation>
    </message>
    <message>
        <source>Play the sound on the keyboard</source>
        <translation>Проиграть звук на клавиатуре</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Проиграть</translation>
    </message>
    <message>
        <source>Edit the sound</source>
        <translation>Изменить звук</translation>
    </message>
</context>
<context>
    <name>KeyDialog</name>
    <message>
        <source>Key</source>
        <translation>Клавиша</translation>
    </message>
    <message>
        <source>Key &amp;action:</source>
        <translation>&amp;Действие клавиши:</translation>
    </message>
    <message>
        <source>On key &amp;pressed:</source>
        <translation>При &amp;нажатии:</translation>
    </message>
    <message>
        <source>Select scancodes for this field</source>
        <translation>Выбрать скан-коды для этого поля</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>On key &amp;released:</source>
        <translation>При &amp;отпускании:</translation>
    </message>
    <message>
        <source>Enable key r&amp;epeat</source>
        <translation>Включить &amp;автоповтор</translation>
    </message>
    <message>
        <source>&amp;Sound:</source>
        <translation>&amp;Звук:</translation>
    </message>
    <message>
        <source>Play the sound on the keyboard</source>
        <translation>Проиграть звук на клавиатуре</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Проиграть</translation>
    </message>
    <message>
        <source>Edit the sound</source>
        <translation>Изменить звук</translation>
    </message>
    <message>
        <source>&amp;Note:</source>
        <translation>&amp;Примечание:</translation>
    </message>
    <message>
        <source>A binary image holds at most 255 bytes of press codes and 255 of release codes per key</source>
        <translation>Двоичный образ вмещает не более 255 байт кодов нажатия и 255 байт кодов отпускания на клавишу</translation>
    </message>
</context>
<context>
    <name>KeyLockDialog</name>
    <message>
        <source>Keyboard keylock</source>
        <translation>Ключ-замок клавиатуры</translation>
    </message>
    <message>
        <source>Keylock &amp;position:</source>
        <translation>&amp;Положение ключа:</translation>
    </message>
    <message>
        <source>&amp;Action:</source>
        <translation>&amp;Действие:</translation>
    </message>
    <message>
        <source>&amp;Scancodes:</source>
        <translation>&amp;Скан-коды:</translation>
    </message>
    <message>
        <source>Select scancodes for this field</source>
        <translation>Выбрать скан-коды для этого поля</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>&amp;Notes:</source>
        <translation>&amp;Мелодия:</translation>
    </message>
    <message>
        <source>Play the sound on the keyboard</source>
        <translation>Проиграть звук на клавиатуре</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Проиграть</translation>
    </message>
    <message>
        <source>Edit the sound</source>
        <translation>Изменить звук</translation>
    </message>
    <message>
        <source>Enable keyboard &amp;lock</source>
        <translation>Включить &amp;блокировку клавиатуры</translation>
    </message>
    <message>
        <source>Enable N&amp;CR keyboard emulation</source>
        <translation>Включить эмуляцию клавиатуры N&amp;CR</translation>
    </message>
    <message>
        <source>Enable &amp;Wincor Nixdorf keylock emulation</source>
        <translation>Включить эмуляцию ключа-замка &amp;Wincor Nixdorf</translation>
    </message>
</context>
<context>
    <name>KeyTypeList</name>
    <message>
        <source>Macro</source>
        <translation>Макрос</translation>
    </message>
    <message>
        <source>Switch to next layer</source>
        <translation>Переключение на следующий слой</translation>
    </message>
    <message>
        <source>Switch to previous layer</source>
        <translation>Переключение на предыдущий слой</translation>
    </message>
    <message>
        <source>Switch to layer %1</source>
        <translation>Переключение на слой %1</translation>
    </message>
    <message>
        <source>Switch to layer %1 temporary</source>
        <translation>Временное переключение на слой %1</translation>
    </message>
</context>
<context>
    <name>KeyboardDialog</name>
    <message>
        <source>Keyboard model</source>
        <translation>Модель клавиатуры</translation>
    </message>
    <message>
        <source>&amp;Model:</source>
        <translation>&amp;Модель:</translation>
    </message>
</context>
<context>
    <name>MSRDialog</name>
    <message>
        <source>Magnetic stripe reader</source>
        <translation>Считыватель магнитных карт</translation>
    </message>
    <message>
        <source>Track &amp;1</source>
        <translation>Дорожка &amp;1</translation>
    </message>
    <message>
        <source>Stop on &amp;error</source>
        <translation>Останавливаться при &amp;ошибке</translation>
    </message>
    <message>
        <source>Track &amp;2</source>
        <translation>Дорожка &amp;2</translation>
    </message>
    <message>
        <source>Send E&amp;NTER after data</source>
        <translation>Передавать E&amp;NTER после данных</translation>
    </message>
    <message>
        <source>Track &amp;3</source>
        <translation>Дорожка &amp;3</translation>
    </message>
    <message>
        <source>&amp;Flash leds on successful read</source>
        <translation>&amp;Мигать индикаторами при успешном чтении</translation>
    </message>
    <message>
        <source>Track 1</source>
        <translation>Дорожка 1</translation>
    </message>
    <message>
        <source>Select scancodes</source>
        <translation>Выбрать скан-коды</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Track 2</source>
        <translation>Дорожка 2</translation>
    </message>
    <message>
        <source>Track 3</source>
        <translation>Дорожка 3</translation>
    </message>
    <message>
        <source>N&amp;otes:</source>
        <translation>Ме&amp;лодия:</translation>
    </message>
    <message>
        <source>Play the sound on the keyboard</source>
        <translation>Проиграть звук на клавиатуре</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Проиграть</translation>
    </message>
    <message>
        <source>Edit the sound</source>
        <translation>Изменить звук</translation>
    </message>
    <message>
        <source>&amp;Prefix:</source>
        <translation>&amp;Префикс:</translation>
    </message>
    <message>
        <source>&amp;Suffix:</source>
        <translation>&amp;Суффикс:</translation>
    </message>
    <message>
        <source>P&amp;refix:</source>
        <translation>П&amp;рефикс:</translation>
    </message>
    <message>
        <source>S&amp;uffix:</source>
        <translation>С&amp;уффикс:</translation>
    </message>
    <message>
        <source>Pref&amp;ix:</source>
        <translation>Пр&amp;ефикс:</translation>
    </message>
    <message>
        <source>Suffi&amp;x:</source>
        <translation>Суффи&amp;кс:</translation>
    </message>
</context>
<context>
    <name>MemoMenu</name>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выделить всё</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Device is already in use</source>
        <translation>Устройство уже используется</translation>
    </message>
    <message>
        <source>Keyboard not connected</source>
        <translation>Клавиатура не подключена</translation>
    </message>
    <message>
        <source>Keyboard is not assigned</source>
        <translation>Клавиатура не выбрана</translation>
    </message>
    <message>
        <source>Device is not assigned.</source>
        <translation>Устройство не выбрано.</translation>
    </message>
    <message>
        <source>Operation aborted</source>
        <translation>Операция прервана</translation>
    </message>
    <message>
        <source>Timeout setting keyboard mode</source>
        <translation>Истекло время ожидания смены режима клавиатуры</translation>
    </message>
    <message>
        <source>Keyboard program is invalid or corrupted</source>
        <translation>Программа клавиатуры неверна или повреждена</translation>
    </message>
    <message>
        <source>Keyboard has no layout</source>
        <translation>В клавиатуре нет раскладки</translation>
    </message>
    <message>
        <source>CRC error</source>
        <translation>Ошибка контрольной суммы (CRC)</translation>
    </message>
    <message>
        <source>Data write error. Error code: %1</source>
        <translation>Ошибка записи данных. Код ошибки: %1</translation>
    </message>
    <message>
        <source>Invalid data size received.
Requested size: %1, received size: %2</source>
        <translation>Получен неверный объём данных.
Запрошено: %1, получено: %2</translation>
    </message>
    <message>
        <source>Keyboard firmware need to be updated.
Update it now?</source>
        <translation>Прошивку клавиатуры нужно обновить.
Обновить сейчас?</translation>
    </message>
    <message>
        <source>Layout size cannot exceed 65 kB!</source>
        <translation>Размер раскладки не может превышать 65 КБ!</translation>
    </message>
    <message>
        <source>Layout size is more than keyboard memory.
Layout size, bytes: %1.
Keyboard memory size, bytes: %2</source>
        <translation>Раскладка не помещается в память клавиатуры.
Размер раскладки, байт: %1.
Объём памяти клавиатуры, байт: %2</translation>
    </message>
    <message>
        <source>Firmware size is more than keyboard program memory.
Firmware size, bytes: %1.
Program memory size, bytes: %2</source>
        <translation>Прошивка не помещается в память программ клавиатуры.
Размер прошивки, байт: %1.
Объём памяти программ, байт: %2</translation>
    </message>
    <message>
        <source>Verification failed: the keyboard memory differs from the data written at address %1</source>
        <translation>Проверка не пройдена: память клавиатуры отличается от записанных данных по адресу %1</translation>
    </message>
    <message>
        <source>The layout is for %1 (type %2, %3 keys); the keyboard reports type %4.</source>
        <translation>Раскладка предназначена для %1 (тип %2, клавиш: %3); клавиатура сообщает тип %4.</translation>
    </message>
    <message>
        <source>The layout is for %1 (type %2, %3 keys); the keyboard reports type %4 with %5 keys.</source>
        <translation>Раскладка предназначена для %1 (тип %2, клавиш: %3); клавиатура сообщает тип %4, клавиш: %5.</translation>
    </message>
    <message>
        <source>The layout is for %1 (type %2, %3 keys); the keyboard reports type %4 with %5 keys: keys beyond %6 are not written.</source>
        <translation>Раскладка предназначена для %1 (тип %2, клавиш: %3); клавиатура сообщает тип %4, клавиш: %5. Клавиши с номерами больше %6 не будут записаны.</translation>
    </message>
    <message>
        <source>Executing %1</source>
        <translation>Выполняется операция: %1</translation>
    </message>
    <message>
        <source>reading layout</source>
        <translation>чтение раскладки</translation>
    </message>
    <message>
        <source>writing layout</source>
        <translation>запись раскладки</translation>
    </message>
    <message>
        <source>checking keyboard firmware</source>
        <translation>проверка прошивки клавиатуры</translation>
    </message>
    <message>
        <source>switching keyboard mode</source>
        <translation>смена режима клавиатуры</translation>
    </message>
    <message>
        <source>info query</source>
        <translation>запрос сведений</translation>
    </message>
    <message>
        <source>playing melody</source>
        <translation>проигрывание мелодии</translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Не удаётся открыть файл «%1». %2</translation>
    </message>
    <message>
        <source>File %1 not found</source>
        <translation>Файл %1 не найден</translation>
    </message>
    <message>
        <source>File %1 is empty: there is nothing to write</source>
        <translation>Файл %1 пуст: записывать нечего</translation>
    </message>
    <message>
        <source>File write error %1.
%2</source>
        <translation>Ошибка записи файла %1.
%2</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB</source>
        <translation>Файл больше %1 МБ</translation>
    </message>
    <message>
        <source>Invalid file format</source>
        <translation>Неверный формат файла</translation>
    </message>
    <message>
        <source>Invalid layout format</source>
        <translation>Неверный формат раскладки</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Ошибка чтения данных</translation>
    </message>
    <message>
        <source>Keyboard definition &quot;%1&quot; is not valid: %2</source>
        <translation>Описание клавиатуры «%1» неверно: %2</translation>
    </message>
    <message>
        <source>Unknown picture file format</source>
        <translation>Неизвестный формат файла изображения</translation>
    </message>
    <message>
        <source>There is no picture to save</source>
        <translation>Нет изображения для сохранения</translation>
    </message>
    <message>
        <source>Invalid code, &quot;%1&quot;</source>
        <translation>Неверный код: «%1»</translation>
    </message>
    <message>
        <source>Scancode &quot;%1&quot; not found</source>
        <translation>Скан-код «%1» не найден</translation>
    </message>
    <message>
        <source>Scancodes length must be less than %1 bytes</source>
        <translation>Длина скан-кодов должна быть меньше %1 байт</translation>
    </message>
    <message>
        <source>Invalid notes format</source>
        <translation>Неверный формат мелодии</translation>
    </message>
    <message>
        <source>Maximum notes count is 256</source>
        <translation>Мелодия может содержать не более 256 нот</translation>
    </message>
    <message>
        <source>Notes count cannot exceed 84</source>
        <translation>Количество нот не может превышать 84</translation>
    </message>
    <message>
        <source>Maximum keylock position number is 8</source>
        <translation>Ключ-замок может иметь не более 8 положений</translation>
    </message>
    <message>
        <source>IButton key with code %1 already exists!</source>
        <translation>Ключ iButton с кодом %1 уже есть!</translation>
    </message>
    <message>
        <source>Registered IButton key cannot be deleted</source>
        <translation>Зарегистрированный ключ iButton нельзя удалить</translation>
    </message>
    <message>
        <source>Button code must have value</source>
        <translation>Код клавиши должен быть задан</translation>
    </message>
    <message>
        <source>Groups intersection</source>
        <translation>Группы клавиш пересекаются</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>Keyboard mode</source>
        <translation>Режим клавиатуры</translation>
    </message>
    <message>
        <source>Loader</source>
        <translation>Загрузчик</translation>
    </message>
    <message>
        <source>Program version</source>
        <translation>Версия программы</translation>
    </message>
    <message>
        <source>Loader version</source>
        <translation>Версия загрузчика</translation>
    </message>
    <message>
        <source>Memory size, bytes</source>
        <translation>Объём памяти, байт</translation>
    </message>
    <message>
        <source>Device type</source>
        <translation>Тип устройства</translation>
    </message>
    <message>
        <source>Layers number</source>
        <translation>Количество слоёв</translation>
    </message>
    <message>
        <source>MSR tracks</source>
        <translation>Дорожки считывателя</translation>
    </message>
    <message>
        <source>Keys number</source>
        <translation>Количество клавиш</translation>
    </message>
    <message>
        <source>Keylock positions number</source>
        <translation>Количество положений ключа-замка</translation>
    </message>
    <message>
        <source>Shortings on the plate</source>
        <translation>Замыкания на плате</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>есть</translation>
    </message>
    <message>
        <source>no</source>
        <translation>нет</translation>
    </message>
    <message>
        <source>Layout is correct</source>
        <translation>Раскладка исправна</translation>
    </message>
    <message>
        <source>Layout is corrupted or layout version mismatch</source>
        <translation>Раскладка повреждена или её версия не подходит</translation>
    </message>
    <message>
        <source>%1 byte</source>
        <translation>%1 байт</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
    <message>
        <source>%1 bytes/s</source>
        <translation>%1 байт/с</translation>
    </message>
    <message>
        <source>Reading mode</source>
        <translation>Чтение режима</translation>
    </message>
    <message>
        <source>Reading device type</source>
        <translation>Чтение типа устройства</translation>
    </message>
    <message>
        <source>Memory read, address: %1, size: %2</source>
        <translation>Чтение памяти, адрес: %1, размер: %2</translation>
    </message>
    <message>
        <source>Memory write, address: %1, size: %2</source>
        <translation>Запись памяти, адрес: %1, размер: %2</translation>
    </message>
    <message>
        <source>Checking shorting rows and columns</source>
        <translation>Проверка замыканий строк и столбцов</translation>
    </message>
    <message>
        <source>Test sound</source>
        <translation>Проверка звука</translation>
    </message>
    <message>
        <source>Driver is not loaded</source>
        <translation>Драйвер не загружен</translation>
    </message>
    <message>
        <source>Unregistered</source>
        <translation>Незарегистрированный</translation>
    </message>
    <message>
        <source>Driver installed successfully
%1</source>
        <translation>Драйвер успешно установлен
%1</translation>
    </message>
    <message>
        <source>Driver uninstalled successfully
%1</source>
        <translation>Драйвер успешно удалён
%1</translation>
    </message>
    <message>
        <source>Computer need to be restarted</source>
        <translation>Нужно перезагрузить компьютер</translation>
    </message>
    <message>
        <source>Reconnect the keyboard</source>
        <translation>Переподключите клавиатуру</translation>
    </message>
    <message>
        <source>Driver package was not installed</source>
        <translation>Пакет драйвера не установлен</translation>
    </message>
    <message>
        <source>Driver installation failed, 0x%1</source>
        <translation>Установка драйвера не удалась, 0x%1</translation>
    </message>
    <message>
        <source>Driver was not uninstalled</source>
        <translation>Драйвер не удалён</translation>
    </message>
    <message>
        <source>Cannot run &quot;%1&quot;: the file does not exist</source>
        <translation>Не удаётся запустить «%1»: файла нет</translation>
    </message>
    <message>
        <source>Cannot run &quot;%1&quot;: %2</source>
        <translation>Не удаётся запустить «%1»: %2</translation>
    </message>
    <message>
        <source>Button (%1, %2)</source>
        <translation>Клавиша (%1, %2)</translation>
    </message>
    <message>
        <source>Buttons (%1,%2)-(%3,%4)</source>
        <translation>Клавиши (%1,%2)-(%3,%4)</translation>
    </message>
    <message>
        <source>The layout uses %1 key lock positions; the keyboard reports %2: the others are not written.</source>
        <translation>Раскладка использует %1 позиций замка; клавиатура сообщает о %2: остальные не записываются.</translation>
    </message>
    <message>
        <source>Waiting for the keyboard driver script</source>
        <translation>Ожидание сценария драйвера клавиатуры</translation>
    </message>
    <message>
        <source>installing keyboard driver</source>
        <translation>установка драйвера клавиатуры</translation>
    </message>
    <message>
        <source>uninstalling keyboard driver</source>
        <translation>удаление драйвера клавиатуры</translation>
    </message>
    <message>
        <source>Key ID: %1</source>
        <translation>Код ключа: %1</translation>
    </message>
    <message>
        <source>Enter the key number in hexadecimal digits</source>
        <translation>Введите номер ключа шестнадцатеричными цифрами</translation>
    </message>
    <message>
        <source>Reading mode: %1, %2</source>
        <translation>Чтение режима: %1, %2</translation>
    </message>
    <message>
        <source>Switching keyboard to %1, %2</source>
        <translation>Переключение клавиатуры: %1, %2</translation>
    </message>
    <message>
        <source>work mode</source>
        <translation>рабочий режим</translation>
    </message>
    <message>
        <source>loader mode</source>
        <translation>режим загрузчика</translation>
    </message>
    <message>
        <source>layout memory</source>
        <translation>память раскладки</translation>
    </message>
    <message>
        <source>program memory</source>
        <translation>память программы</translation>
    </message>
</context>
<context>
    <name>NewLayoutDialog</name>
    <message>
        <source>New layout</source>
        <translation>Новая раскладка</translation>
    </message>
    <message>
        <source>&amp;Keyboard model:</source>
        <translation>&amp;Модель клавиатуры:</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>Layers</source>
        <translation>Слои</translation>
    </message>
    <message>
        <source>Reader</source>
        <translation>Считыватель</translation>
    </message>
    <message>
        <source>Wheel</source>
        <translation>Колесо</translation>
    </message>
    <message>
        <source>Key grid</source>
        <translation>Сетка клавиш</translation>
    </message>
</context>
<context>
    <name>NotesDialog</name>
    <message>
        <source>Notes editor</source>
        <translation>Редактор мелодии</translation>
    </message>
    <message>
        <source>Notes as name;duration;volume, for example C1;10;5;D1;20;5</source>
        <translation>Ноты в виде нота;длительность;громкость, например C1;10;5;D1;20;5</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>&amp;Прослушать</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>О&amp;чистить</translation>
    </message>
</context>
<context>
    <name>PictureDialog</name>
    <message>
        <source>Picture</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>&amp;Load...</source>
        <translation>&amp;Загрузить...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Сохранить...</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Очистить</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>&amp;Text:</source>
        <translation>&amp;Текст:</translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation>&amp;Шрифт...</translation>
    </message>
    <message>
        <source>&amp;Background...</source>
        <translation>&amp;Фон...</translation>
    </message>
    <message>
        <source>Text orientation</source>
        <translation>Направление текста</translation>
    </message>
    <message>
        <source>&amp;Horizontal</source>
        <translation>&amp;Горизонтально</translation>
    </message>
    <message>
        <source>&amp;Vertical</source>
        <translation>&amp;Вертикально</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>Pictures (%1)</source>
        <translation>Изображения (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>%1 picture (*.%2)</source>
        <translation>Изображение %1 (*.%2)</translation>
    </message>
</context>
<context>
    <name>ReplaceDialog</name>
    <message>
        <source>Find and replace</source>
        <translation>Поиск и замена</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Найти:</translation>
    </message>
    <message>
        <source>&amp;Replace to:</source>
        <translation>&amp;Заменить на:</translation>
    </message>
    <message>
        <source>Replace all</source>
        <translation>Заменить все</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ScrollWheelDialog</name>
    <message>
        <source>Scroll wheel</source>
        <translation>Колесо прокрутки</translation>
    </message>
    <message>
        <source>Scroll up</source>
        <translation>Прокрутка вверх</translation>
    </message>
    <message>
        <source>Select scancodes</source>
        <translation>Выбрать скан-коды</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Play the sound on the keyboard</source>
        <translation>Проиграть звук на клавиатуре</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Проиграть</translation>
    </message>
    <message>
        <source>Edit the sound</source>
        <translation>Изменить звук</translation>
    </message>
    <message>
        <source>Scroll down</source>
        <translation>Прокрутка вниз</translation>
    </message>
    <message>
        <source>Single click</source>
        <translation>Одинарное нажатие</translation>
    </message>
    <message>
        <source>Double click</source>
        <translation>Двойное нажатие</translation>
    </message>
    <message>
        <source>Sc&amp;rolling</source>
        <translation>&amp;Прокрутка</translation>
    </message>
    <message>
        <source>&amp;Scancodes:</source>
        <translation>&amp;Скан-коды:</translation>
    </message>
    <message>
        <source>S&amp;ound:</source>
        <translation>&amp;Звук:</translation>
    </message>
    <message>
        <source>S&amp;cancodes:</source>
        <translation>Ск&amp;ан-коды:</translation>
    </message>
    <message>
        <source>So&amp;und:</source>
        <translation>З&amp;вук:</translation>
    </message>
    <message>
        <source>&amp;Wheel click</source>
        <translation>&amp;Нажатие колеса</translation>
    </message>
</context>
<context>
    <name>StdKeyDialog</name>
    <message>
        <source>Key editor</source>
        <translation>Выбор клавиши</translation>
    </message>
    <message>
        <source>&amp;Codeset:</source>
        <translation>&amp;Набор кодов:</translation>
    </message>
    <message>
        <source>&amp;Key:</source>
        <translation>&amp;Клавиша:</translation>
    </message>
    <message>
        <source>Name or hexadecimal code</source>
        <translation>Имя или шестнадцатеричный код</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фильтр</translation>
    </message>
</context>
<context>
    <name>TEditorDialogs</name>
    <message>
        <source>Key properties</source>
        <translation>Свойства клавиши</translation>
    </message>
    <message>
        <source>Key picture</source>
        <translation>Изображение клавиши</translation>
    </message>
</context>
<context>
    <name>TFirmwareCheckOperation</name>
    <message>
        <source>program %1</source>
        <translation>программа %1</translation>
    </message>
    <message>
        <source>no valid program</source>
        <translation>нет исправной программы</translation>
    </message>
</context>
<context>
    <name>TKeyGrid</name>
    <message>
        <source>Layer %1</source>
        <translation>Слой %1</translation>
    </message>
    <message>
        <source>Press: </source>
        <translation>Нажатие: </translation>
    </message>
    <message>
        <source>Release: </source>
        <translation>Отпускание: </translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Клавиши</translation>
    </message>
    <message>
        <source>Types: </source>
        <translation>Набирает: </translation>
    </message>
    <message>
        <source>Differs from the keyboard:</source>
        <translation>Отличается от клавиатуры:</translation>
    </message>
    <message>
        <source>Changed since the layout was saved</source>
        <translation>Изменена после сохранения раскладки</translation>
    </message>
    <message>
        <source>No action</source>
        <translation>Нет действия</translation>
    </message>
</context>
<context>
    <name>TQtPrompt</name>
    <message>
        <source>Do not ask again</source>
        <translation>Больше не спрашивать</translation>
    </message>
</context>
<context>
    <name>TSectionFields</name>
    <message>
        <source>Add press and release codes</source>
        <translation>Добавить коды нажатия и отпускания</translation>
    </message>
    <message>
        <source>Add press codes</source>
        <translation>Добавить коды нажатия</translation>
    </message>
    <message>
        <source>Add release codes</source>
        <translation>Добавить коды отпускания</translation>
    </message>
    <message>
        <source>Add press and release scancodes</source>
        <translation>Добавить скан-коды нажатия и отпускания</translation>
    </message>
    <message>
        <source>Add press scancodes</source>
        <translation>Добавить скан-коды нажатия</translation>
    </message>
    <message>
        <source>Add release scancodes</source>
        <translation>Добавить скан-коды отпускания</translation>
    </message>
    <message>
        <source>Switch to layer %1</source>
        <translation>Переключение на слой %1</translation>
    </message>
</context>
<context>
    <name>TfmAbout</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Layout editor for programmable POS keyboards</source>
        <translation>Редактор раскладок программируемых POS-клавиатур</translation>
    </message>
    <message>
        <source>Program version     : </source>
        <translation>Версия программы     : </translation>
    </message>
    <message>
        <source>PS/2 driver version : </source>
        <translation>Версия драйвера PS/2 : </translation>
    </message>
    <message>
        <source>&lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;&lt;br&gt;Technical support: &lt;a href=&quot;mailto:%2&quot;&gt;%2&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;&lt;br&gt;Техническая поддержка: &lt;a href=&quot;mailto:%2&quot;&gt;%2&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Версии</translation>
    </message>
    <message>
        <source>&amp;Check for updates...</source>
        <translation>&amp;Проверить обновления...</translation>
    </message>
</context>
<context>
    <name>TfmCodes</name>
    <message>
        <source>Not recording: turn on &quot;Record&quot; to record keys</source>
        <translation>Запись выключена: включите «Запись»</translation>
    </message>
    <message>
        <source>Unknown key (key code %1): not recorded</source>
        <translation>Неизвестная клавиша (код клавиши %1): не записана</translation>
    </message>
    <message>
        <source>The key is in no code table (scan code %1): not recorded</source>
        <translation>Клавиши нет ни в одной таблице кодов (скан-код %1): не записана</translation>
    </message>
</context>
<context>
    <name>TfmDevices</name>
    <message>
        <source>Device list</source>
        <translation>Список устройств</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Models</source>
        <translation>Модели</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Параметры</translation>
    </message>
</context>
<context>
    <name>TfmDoc</name>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Layout %1</source>
        <translation>Раскладка %1</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Изменено</translation>
    </message>
    <message>
        <source>Save file as</source>
        <translation>Сохранить файл как</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Layout [%1] was modified. Save?</source>
        <translation>Раскладка [%1] изменена. Сохранить?</translation>
    </message>
    <message>
        <source>Image: %1 bytes</source>
        <translation>Образ: %1 байт</translation>
    </message>
    <message>
        <source>of %1 (%2%)</source>
        <translation>из %1 (%2%)</translation>
    </message>
    <message>
        <source>Image: cannot be built</source>
        <translation>Образ: построить нельзя</translation>
    </message>
</context>
<context>
    <name>TfmError</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>&amp;Send report</source>
        <translation>&amp;Отправить отчёт</translation>
    </message>
</context>
<context>
    <name>TfmFind</name>
    <message>
        <source>Find</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Can not find &quot;%1&quot;</source>
        <translation>Не найдено: «%1»</translation>
    </message>
</context>
<context>
    <name>TfmHelp</name>
    <message>
        <source>Tastix Help</source>
        <translation>Справка Tastix</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Навигация</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Содержание</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Открыть в браузере</translation>
    </message>
    <message>
        <source>&lt;h1&gt;The user guide is missing&lt;/h1&gt;&lt;p&gt;Tastix looked for it in &lt;code&gt;%1&lt;/code&gt;. Reinstall the program, or run it from its build folder, where the guide is copied beside it.&lt;/p&gt;</source>
        <translation>&lt;h1&gt;Руководство пользователя не найдено&lt;/h1&gt;&lt;p&gt;Tastix искал его в &lt;code&gt;%1&lt;/code&gt;. Переустановите программу или запустите её из папки сборки, куда руководство копируется рядом с ней.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>%1 - Tastix Help</source>
        <translation>%1 — Справка Tastix</translation>
    </message>
    <message>
        <source>No web browser could be started to show this page. Open the guide&apos;s file in a browser yourself:
%1</source>
        <translation>Не удалось запустить браузер, чтобы показать эту страницу. Откройте файл руководства в браузере сами:
%1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Страница</translation>
    </message>
</context>
<context>
    <name>TfmIButtonKey</name>
    <message>
        <source>Send code</source>
        <translation>Передать код</translation>
    </message>
</context>
<context>
    <name>TfmInfo</name>
    <message>
        <source>Device info</source>
        <translation>Сведения об устройстве</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Параметр</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Copy data to clipboard</source>
        <translation>Копировать в буфер обмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
</context>
<context>
    <name>TfmKeyDlg</name>
    <message>
        <source>Key</source>
        <translation>Клавиша</translation>
    </message>
    <message>
        <source>Till receives: %1</source>
        <translation>Касса получит: %1</translation>
    </message>
    <message>
        <source>Press codes</source>
        <translation>Коды нажатия</translation>
    </message>
    <message>
        <source>Release codes</source>
        <translation>Коды отпускания</translation>
    </message>
</context>
<context>
    <name>TfmKeyLock</name>
    <message>
        <source>Macros</source>
        <translation>Макрос</translation>
    </message>
    <message>
        <source>Position %1</source>
        <translation>Положение %1</translation>
    </message>
</context>
<context>
    <name>TfmKeyboard</name>
    <message>
        <source>layer %1</source>
        <translation>слой %1</translation>
    </message>
    <message>
        <source>layers %1 to %2</source>
        <translation>слои с %1 по %2</translation>
    </message>
    <message>
        <source>the magnetic stripe reader</source>
        <translation>считыватель магнитных карт</translation>
    </message>
    <message>
        <source>the key lock</source>
        <translation>замок клавиатуры</translation>
    </message>
    <message>
        <source>key lock position %1</source>
        <translation>положение замка %1</translation>
    </message>
    <message>
        <source>key lock positions %1 to %2</source>
        <translation>положения замка с %1 по %2</translation>
    </message>
    <message>
        <source>Changing the model to %1 removes from this layout: %2.
Change the model?</source>
        <translation>При смене модели на %1 из раскладки будут удалены: %2.
Сменить модель?</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>TfmMain</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;Device</source>
        <translation>&amp;Устройство</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>Visible layers</source>
        <translation>Видимый слой</translation>
    </message>
    <message>
        <source>Toolbars</source>
        <translation>Панели инструментов</translation>
    </message>
    <message>
        <source>View mode</source>
        <translation>Режим просмотра</translation>
    </message>
    <message>
        <source>&amp;Service</source>
        <translation>С&amp;ервис</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Окно</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Стандартная</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Device:</source>
        <translation>Устройство:</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Раскладка</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Свойства</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Создать</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Открыть</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Сохранить</translation>
    </message>
    <message>
        <source>Save file as...</source>
        <translation>Сохранить как...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Close all</source>
        <translation>Закрыть все</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Просмотр печати</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Печать...</translation>
    </message>
    <message>
        <source>Export as PDF...</source>
        <translation>Экспорт в PDF...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Объединить</translation>
    </message>
    <message>
        <source>Ungroup</source>
        <translation>Разъединить</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>Клавиша</translation>
    </message>
    <message>
        <source>Magnetic stripe reader (MSR)</source>
        <translation>Считыватель магнитных карт (MSR)</translation>
    </message>
    <message>
        <source>MSR</source>
        <translation>MSR</translation>
    </message>
    <message>
        <source>Keylock</source>
        <translation>Ключ-замок</translation>
    </message>
    <message>
        <source>iButton</source>
        <translation>iButton</translation>
    </message>
    <message>
        <source>IButton key</source>
        <translation>Ключ iButton</translation>
    </message>
    <message>
        <source>Scroll wheel</source>
        <translation>Колесо прокрутки</translation>
    </message>
    <message>
        <source>Layout properties</source>
        <translation>Свойства раскладки</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Найти...</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Найти</translation>
    </message>
    <message>
        <source>Find in the document</source>
        <translation>Найти в документе</translation>
    </message>
    <message>
        <source>Replace...</source>
        <translation>Заменить...</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Заменить</translation>
    </message>
    <message>
        <source>Find and replace</source>
        <translation>Поиск и замена</translation>
    </message>
    <message>
        <source>Load picture...</source>
        <translation>Загрузить изображение...</translation>
    </message>
    <message>
        <source>Save picture...</source>
        <translation>Сохранить изображение...</translation>
    </message>
    <message>
        <source>Clear picture</source>
        <translation>Удалить изображение</translation>
    </message>
    <message>
        <source>Select font...</source>
        <translation>Выбрать шрифт...</translation>
    </message>
    <message>
        <source>Select background color...</source>
        <translation>Выбрать цвет фона...</translation>
    </message>
    <message>
        <source>Check layout</source>
        <translation>Проверить раскладку</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Проверить</translation>
    </message>
    <message>
        <source>Create test layout</source>
        <translation>Создать тестовую раскладку</translation>
    </message>
    <message>
        <source>Keyboard test...</source>
        <translation>Тест клавиатуры...</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Тест</translation>
    </message>
    <message>
        <source>Keyboard test</source>
        <translation>Тест клавиатуры</translation>
    </message>
    <message>
        <source>Show device info</source>
        <translation>Сведения об устройстве</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>Device information</source>
        <translation>Сведения об устройстве</translation>
    </message>
    <message>
        <source>Show loader info</source>
        <translation>Сведения о загрузчике</translation>
    </message>
    <message>
        <source>Write layout</source>
        <translation>Записать раскладку</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Записать</translation>
    </message>
    <message>
        <source>Write layout to keyboard</source>
        <translation>Записать раскладку в клавиатуру</translation>
    </message>
    <message>
        <source>Read layout</source>
        <translation>Прочитать раскладку</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Прочитать</translation>
    </message>
    <message>
        <source>Read layout to file</source>
        <translation>Прочитать раскладку в файл</translation>
    </message>
    <message>
        <source>Write layout from file</source>
        <translation>Записать раскладку из файла</translation>
    </message>
    <message>
        <source>Read keyboard firmware</source>
        <translation>Прочитать прошивку клавиатуры</translation>
    </message>
    <message>
        <source>Update keyboard firmware</source>
        <translation>Обновить прошивку клавиатуры</translation>
    </message>
    <message>
        <source>Install keyboard driver PS/2</source>
        <translation>Установить драйвер клавиатуры PS/2</translation>
    </message>
    <message>
        <source>Uninstall keyboard driver PS/2</source>
        <translation>Удалить драйвер клавиатуры PS/2</translation>
    </message>
    <message>
        <source>Switch keyboard to loader mode</source>
        <translation>Перевести клавиатуру в режим загрузчика</translation>
    </message>
    <message>
        <source>Switch keyboard to work mode</source>
        <translation>Перевести клавиатуру в рабочий режим</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Update device list</source>
        <translation>Обновить список устройств</translation>
    </message>
    <message>
        <source>Layer 1</source>
        <translation>Слой 1</translation>
    </message>
    <message>
        <source>Layer 2</source>
        <translation>Слой 2</translation>
    </message>
    <message>
        <source>Layer 3</source>
        <translation>Слой 3</translation>
    </message>
    <message>
        <source>Layer 4</source>
        <translation>Слой 4</translation>
    </message>
    <message>
        <source>Standard toolbar</source>
        <translation>Стандартная панель</translation>
    </message>
    <message>
        <source>Keyboard toolbar</source>
        <translation>Панель клавиатуры</translation>
    </message>
    <message>
        <source>Show button captions</source>
        <translation>Подписи кнопок</translation>
    </message>
    <message>
        <source>Show layout</source>
        <translation>Показать раскладку</translation>
    </message>
    <message>
        <source>Simplified layout view</source>
        <translation>Упрощённый вид раскладки</translation>
    </message>
    <message>
        <source>Simple</source>
        <translation>Упрощённо</translation>
    </message>
    <message>
        <source>Simple layout view</source>
        <translation>Упрощённый вид раскладки</translation>
    </message>
    <message>
        <source>Show pictures</source>
        <translation>Показать изображения</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>Show picture</source>
        <translation>Показать изображения</translation>
    </message>
    <message>
        <source>Message window</source>
        <translation>Окно сообщений</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <source>Tile vertically</source>
        <translation>Слева направо</translation>
    </message>
    <message>
        <source>Tile horizontally</source>
        <translation>Сверху вниз</translation>
    </message>
    <message>
        <source>Cascade</source>
        <translation>Каскадом</translation>
    </message>
    <message>
        <source>Devices supported...</source>
        <translation>Поддерживаемые устройства...</translation>
    </message>
    <message>
        <source>Help topics...</source>
        <translation>Разделы справки...</translation>
    </message>
    <message>
        <source>Check for updates...</source>
        <translation>Проверить обновления...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>О программе...</translation>
    </message>
    <message>
        <source>Layout written to %1 and verified, %2 bytes in %3 s</source>
        <translation>Раскладка записана в %1 и проверена, байт: %2, за %3 с</translation>
    </message>
    <message>
        <source>Layout written to %1, %2 bytes in %3 s</source>
        <translation>Раскладка записана в %1, байт: %2, за %3 с</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Отменено</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Layout has invalid scancode sequence.
Write layout?</source>
        <translation>В раскладке есть неверная последовательность скан-кодов.
Записать раскладку?</translation>
    </message>
    <message>
        <source>%1 Write anyway?</source>
        <translation>%1 Всё равно записать?</translation>
    </message>
    <message>
        <source>Layout read from %1 into %2</source>
        <translation>Раскладка прочитана из %1 в %2</translation>
    </message>
    <message>
        <source>Memory read into %1</source>
        <translation>Память прочитана в %1</translation>
    </message>
    <message>
        <source>Memory written to %1 from %2</source>
        <translation>Память %1 записана из %2</translation>
    </message>
    <message>
        <source>Firmware read into %1</source>
        <translation>Прошивка прочитана в %1</translation>
    </message>
    <message>
        <source>Update keyboard firmware: %1</source>
        <translation>Обновить прошивку клавиатуры: %1</translation>
    </message>
    <message>
        <source>Update the firmware of %1 (%2) from %3?</source>
        <translation>Обновить прошивку %1 (%2) из файла %3?</translation>
    </message>
    <message>
        <source>Firmware of %1 updated from %2</source>
        <translation>Прошивка %1 обновлена из %2</translation>
    </message>
    <message>
        <source>Keyboard switched to the loader</source>
        <translation>Клавиатура переведена в режим загрузчика</translation>
    </message>
    <message>
        <source>Keyboard switched to its program</source>
        <translation>Клавиатура переведена в рабочий режим</translation>
    </message>
    <message>
        <source>No errors</source>
        <translation>Ошибок нет</translation>
    </message>
    <message>
        <source>Driver is not loaded</source>
        <translation>Драйвер не загружен</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Export as PDF</source>
        <translation>Экспорт в PDF</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>Документ PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>%1 (%2): %3</source>
        <translation>%1 (%2): %3</translation>
    </message>
    <message>
        <source>Recover layouts</source>
        <translation>Восстановление раскладок</translation>
    </message>
    <message>
        <source>These layouts could not be recovered:

%1

Discard their recovery copies? Copies that are kept stay where they are and are not offered again until they change.</source>
        <translation>Эти раскладки не удалось восстановить:

%1

Удалить их копии для восстановления? Оставленные копии останутся на месте и не будут предлагаться снова, пока не изменятся.</translation>
    </message>
    <message>
        <source>Layer</source>
        <translation>Слой</translation>
    </message>
    <message>
        <source>Copy layer to</source>
        <translation>Копировать слой в</translation>
    </message>
    <message>
        <source>Swap with</source>
        <translation>Поменять местами с</translation>
    </message>
    <message>
        <source>Device list</source>
        <translation>Список устройств</translation>
    </message>
    <message>
        <source>New...</source>
        <translation>Создать...</translation>
    </message>
    <message>
        <source>New layout</source>
        <translation>Новая раскладка</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Найти далее</translation>
    </message>
    <message>
        <source>Select the next key found</source>
        <translation>Выбрать следующую найденную клавишу</translation>
    </message>
    <message>
        <source>Clear layer</source>
        <translation>Очистить слой</translation>
    </message>
    <message>
        <source>Compare with keyboard</source>
        <translation>Сравнить с клавиатурой</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Сравнить</translation>
    </message>
    <message>
        <source>Compare the layout with the keyboard&apos;s</source>
        <translation>Сравнить раскладку с раскладкой клавиатуры</translation>
    </message>
    <message>
        <source>Mark changed keys</source>
        <translation>Отмечать изменённые клавиши</translation>
    </message>
    <message>
        <source>No differences</source>
        <translation>Различий нет</translation>
    </message>
    <message>
        <source>Layout compared with %1: no differences</source>
        <translation>Раскладка сравнена с %1: различий нет</translation>
    </message>
    <message>
        <source>Layout compared with %1: %2 differences</source>
        <translation>Раскладка сравнена с %1: различий: %2</translation>
    </message>
    <message>
        <source>Program %1 reads layouts in the %2 image, and the keyboard holds its layout in the %3 image.
Rewrite the layout in the %2 image?</source>
        <translation>Программа %1 читает раскладки в образе %2, а клавиатура хранит раскладку в образе %3.
Переписать раскладку в образ %2?</translation>
    </message>
    <message>
        <source>The keyboard&apos;s layout is left in the %1 image, which program %2 does not read</source>
        <translation>Раскладка клавиатуры оставлена в образе %1, который программа %2 не читает</translation>
    </message>
    <message>
        <source>Layout rewritten in the %1 image and verified</source>
        <translation>Раскладка переписана в образ %1 и проверена</translation>
    </message>
    <message>
        <source>Can not find &quot;%1&quot;</source>
        <translation>Не найдено: «%1»</translation>
    </message>
    <message>
        <source>Copy layer %1 to layer %2</source>
        <translation>Копирование слоя %1 в слой %2</translation>
    </message>
    <message>
        <source>Swap layer %1 with layer %2</source>
        <translation>Обмен слоя %1 и слоя %2</translation>
    </message>
</context>
<context>
    <name>TfmMessageWindow</name>
    <message>
        <source>Messages</source>
        <translation>Сообщения</translation>
    </message>
    <message>
        <source>Show debug lines</source>
        <translation>Показывать отладочные строки</translation>
    </message>
    <message>
        <source>Goto button</source>
        <translation>Перейти к клавише</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Сохранить...</translation>
    </message>
    <message>
        <source>Save messages</source>
        <translation>Сохранить сообщения</translation>
    </message>
</context>
<context>
    <name>TfmNewLayout</name>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Tracks %1</source>
        <translation>Дорожки %1</translation>
    </message>
    <message>
        <source>%1 keys, %2 × %3</source>
        <translation>%1 клавиш, %2 × %3</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
</context>
<context>
    <name>TfmNotes</name>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>TfmPicture</name>
    <message>
        <source>Picture</source>
        <translation>Изображение</translation>
    </message>
    <message>
        <source>Load picture</source>
        <translation>Загрузить изображение</translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation>Сохранить изображение</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Шрифт</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
</context>
<context>
    <name>TfmPreview</name>
    <message>
        <source>Print preview</source>
        <translation>Предварительный просмотр</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Просмотр</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Печать...</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>Масштаб:</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Paper size:</source>
        <translation>Размер бумаги:</translation>
    </message>
    <message>
        <source>Paper size</source>
        <translation>Размер бумаги</translation>
    </message>
    <message>
        <source>Paper orientation:</source>
        <translation>Ориентация:</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Книжная</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Альбомная</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Страницы</translation>
    </message>
    <message>
        <source>Till text</source>
        <translation>Текст для кассы</translation>
    </message>
    <message>
        <source>Under each caption, what the key types at the till</source>
        <translation>Под каждой надписью — что клавиша набирает на кассе</translation>
    </message>
</context>
<context>
    <name>TfmProgress</name>
    <message>
        <source>Operation progress</source>
        <translation>Ход операции</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Выполнено:</translation>
    </message>
    <message>
        <source>Time elapsed, sec.:</source>
        <translation>Прошло времени, с:</translation>
    </message>
    <message>
        <source>Data size:</source>
        <translation>Объём данных:</translation>
    </message>
    <message>
        <source>Data rate:</source>
        <translation>Скорость:</translation>
    </message>
    <message>
        <source>Data transferred:</source>
        <translation>Передано данных:</translation>
    </message>
    <message>
        <source>Blocks transferred:</source>
        <translation>Передано блоков:</translation>
    </message>
    <message>
        <source>Total blocks:</source>
        <translation>Всего блоков:</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Остановить</translation>
    </message>
    <message>
        <source>Operation is in progress. Cancel operation?</source>
        <translation>Операция выполняется. Прервать её?</translation>
    </message>
</context>
<context>
    <name>TfmRecovery</name>
    <message>
        <source>Recover layouts</source>
        <translation>Восстановление раскладок</translation>
    </message>
    <message>
        <source>Tastix did not end normally. These layouts had changes that were not saved:</source>
        <translation>Tastix не был завершён нормально. В этих раскладках остались несохранённые изменения:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>(never saved)</source>
        <translation>(не сохранялась)</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Отбросить</translation>
    </message>
</context>
<context>
    <name>TfmReplace</name>
    <message>
        <source>Replace</source>
        <translation>Замена</translation>
    </message>
    <message>
        <source>Can not find &quot;%1&quot;</source>
        <translation>Не найдено: «%1»</translation>
    </message>
    <message>
        <source>[Replace] (%1-&gt;%2) Replace number: %3</source>
        <translation>[Замена] (%1-&gt;%2) Заменено: %3</translation>
    </message>
</context>
<context>
    <name>TfmSettings</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Behaviour</source>
        <translation>Поведение</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Keyboard model for new layouts</source>
        <translation>Модель клавиатуры для новых раскладок</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>A new language applies at the next start of the program.</source>
        <translation>Новый язык вступит в силу при следующем запуске программы.</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Шрифт</translation>
    </message>
    <message>
        <source>Log file</source>
        <translation>Журнал</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Choose the log file</source>
        <translation>Выбрать файл журнала</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Как в системе</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>The settings could not be saved to &quot;%1&quot;.</source>
        <translation>Не удалось сохранить настройки в «%1».</translation>
    </message>
    <message>
        <source>&amp;General</source>
        <translation>&amp;Общие</translation>
    </message>
    <message>
        <source>&amp;Save layout before loading to device</source>
        <translation>&amp;Сохранять раскладку перед записью в устройство</translation>
    </message>
    <message>
        <source>Check &amp;update on startup</source>
        <translation>&amp;Проверять обновления при запуске</translation>
    </message>
    <message>
        <source>&amp;Read back and compare what was written to the device</source>
        <translation>&amp;Читать обратно и сверять записанное в устройство</translation>
    </message>
    <message>
        <source>Keep a &amp;backup of the keyboard&apos;s layout before writing</source>
        <translation>Сохранять &amp;резервную копию раскладки клавиатуры перед записью</translation>
    </message>
    <message>
        <source>Update &amp;device list</source>
        <translation>Обновить список &amp;устройств</translation>
    </message>
    <message>
        <source>&amp;Theme</source>
        <translation>&amp;Тема</translation>
    </message>
    <message>
        <source>&amp;Font</source>
        <translation>&amp;Шрифт</translation>
    </message>
    <message>
        <source>Fo&amp;nt...</source>
        <translation>Шри&amp;фт...</translation>
    </message>
    <message>
        <source>&amp;Log file</source>
        <translation>&amp;Журнал</translation>
    </message>
    <message>
        <source>Log &amp;enabled</source>
        <translation>&amp;Вести журнал</translation>
    </message>
    <message>
        <source>Log f&amp;ile:</source>
        <translation>&amp;Файл журнала:</translation>
    </message>
    <message>
        <source>&amp;Defaults</source>
        <translation>По &amp;умолчанию</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Светлая</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Тёмная</translation>
    </message>
    <message>
        <source>Log file (*.log)</source>
        <translation>Файл журнала (*.log)</translation>
    </message>
</context>
<context>
    <name>TfmTest</name>
    <message>
        <source>Test window</source>
        <translation>Тест клавиатуры</translation>
    </message>
    <message>
        <source>Scancodes</source>
        <translation>Скан-коды</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>&amp;Scancodes</source>
        <translation>&amp;Скан-коды</translation>
    </message>
    <message>
        <source>&amp;Text</source>
        <translation>&amp;Текст</translation>
    </message>
    <message>
        <source>Show card &amp;data</source>
        <translation>Показывать &amp;данные карт</translation>
    </message>
    <message>
        <source>Unless checked, card numbers, iButton IDs and reader data show only their first 6 and last 4 characters</source>
        <translation>Если флажок снят, номера карт, идентификаторы iButton и данные считывателя показываются только первыми 6 и последними 4 символами</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Every key pressed here is written down, Escape too. To close the window, press %1 or click &quot;%2&quot;.</source>
        <translation>Здесь записывается каждая нажатая клавиша, и Escape тоже. Чтобы закрыть окно, нажмите %1 или кнопку «%2».</translation>
    </message>
</context>
<context>
    <name>TfmUpdates</name>
    <message>
        <source>Check for updates</source>
        <translation>Проверка обновлений</translation>
    </message>
    <message>
        <source>No update server is set. Enter the server&apos;s address as &quot;UpdateBaseUrl&quot; in the settings file:
%1</source>
        <translation>Сервер обновлений не задан. Укажите его адрес в параметре «UpdateBaseUrl» файла настроек:
%1</translation>
    </message>
    <message>
        <source>Connecting to the update server...</source>
        <translation>Подключение к серверу обновлений...</translation>
    </message>
    <message>
        <source>Installed program version: </source>
        <translation>Установленная версия программы: </translation>
    </message>
    <message>
        <source>Update file corrupted: it is larger than %1 KB</source>
        <translation>Файл обновления повреждён: он больше %1 КБ</translation>
    </message>
    <message>
        <source>Update file not found on server</source>
        <translation>Файл обновления на сервере не найден</translation>
    </message>
    <message>
        <source>Current version: </source>
        <translation>Текущая версия: </translation>
    </message>
    <message>
        <source>Update file corrupted</source>
        <translation>Файл обновления повреждён</translation>
    </message>
    <message>
        <source>You have last program version</source>
        <translation>У вас последняя версия программы</translation>
    </message>
    <message>
        <source>New program version is available.</source>
        <translation>Доступна новая версия программы.</translation>
    </message>
    <message>
        <source>Changes in new version:</source>
        <translation>Изменения в новой версии:</translation>
    </message>
    <message>
        <source>To download new version follow this link</source>
        <translation>Чтобы загрузить новую версию, перейдите по ссылке</translation>
    </message>
    <message>
        <source>Update server is unavailable</source>
        <translation>Сервер обновлений недоступен</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Изменения</translation>
    </message>
</context>
<context>
    <name>TillText</name>
    <message>
        <source>%1 (US English), %2 (Russian)</source>
        <translation>%1 (английская, США), %2 (русская)</translation>
    </message>
</context>
</TS>
