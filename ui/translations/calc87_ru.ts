<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>Keys</name>
    <message>
        <source>seven</source>
        <translation>семь</translation>
    </message>
    <message>
        <source>appends the digit 7</source>
        <translation>дописать цифру 7</translation>
    </message>
    <message>
        <source>eight</source>
        <translation>восемь</translation>
    </message>
    <message>
        <source>appends the digit 8</source>
        <translation>дописать цифру 8</translation>
    </message>
    <message>
        <source>nine</source>
        <translation>девять</translation>
    </message>
    <message>
        <source>appends the digit 9</source>
        <translation>дописать цифру 9</translation>
    </message>
    <message>
        <source>four</source>
        <translation>четыре</translation>
    </message>
    <message>
        <source>appends the digit 4</source>
        <translation>дописать цифру 4</translation>
    </message>
    <message>
        <source>five</source>
        <translation>пять</translation>
    </message>
    <message>
        <source>appends the digit 5</source>
        <translation>дописать цифру 5</translation>
    </message>
    <message>
        <source>six</source>
        <translation>шесть</translation>
    </message>
    <message>
        <source>appends the digit 6</source>
        <translation>дописать цифру 6</translation>
    </message>
    <message>
        <source>one</source>
        <translation>один</translation>
    </message>
    <message>
        <source>appends the digit 1</source>
        <translation>дописать цифру 1</translation>
    </message>
    <message>
        <source>two</source>
        <translation>два</translation>
    </message>
    <message>
        <source>appends the digit 2</source>
        <translation>дописать цифру 2</translation>
    </message>
    <message>
        <source>three</source>
        <translation>три</translation>
    </message>
    <message>
        <source>appends the digit 3</source>
        <translation>дописать цифру 3</translation>
    </message>
    <message>
        <source>zero</source>
        <translation>ноль</translation>
    </message>
    <message>
        <source>appends the digit 0</source>
        <translation>дописать цифру 0</translation>
    </message>
    <message>
        <source>plus</source>
        <translation>плюс</translation>
    </message>
    <message>
        <source>starts adding to the number on the display</source>
        <translation>начать сложение с числом на дисплее</translation>
    </message>
    <message>
        <source>minus</source>
        <translation>минус</translation>
    </message>
    <message>
        <source>starts subtracting from the number on the display</source>
        <translation>начать вычитание из числа на дисплее</translation>
    </message>
    <message>
        <source>times</source>
        <translation>умножить</translation>
    </message>
    <message>
        <source>starts multiplying the number on the display</source>
        <translation>начать умножение числа на дисплее</translation>
    </message>
    <message>
        <source>divided by</source>
        <translation>разделить</translation>
    </message>
    <message>
        <source>starts dividing the number on the display</source>
        <translation>начать деление числа на дисплее</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>равно</translation>
    </message>
    <message>
        <source>completes the started operations and shows the result</source>
        <translation>выполнить начатые действия и показать результат</translation>
    </message>
    <message>
        <source>comma</source>
        <translation>запятая</translation>
    </message>
    <message>
        <source>appends a decimal comma or takes it off the end</source>
        <translation>дописать десятичную запятую или убрать её с конца</translation>
    </message>
    <message>
        <source>change sign</source>
        <translation>смена знака</translation>
    </message>
    <message>
        <source>changes the sign of the number on the display</source>
        <translation>изменить знак числа на дисплее</translation>
    </message>
    <message>
        <source>cosine</source>
        <translation>косинус</translation>
    </message>
    <message>
        <source>cosine of the number in radians</source>
        <translation>косинус числа в радианах</translation>
    </message>
    <message>
        <source>sine</source>
        <translation>синус</translation>
    </message>
    <message>
        <source>sine of the number in radians</source>
        <translation>синус числа в радианах</translation>
    </message>
    <message>
        <source>tangent</source>
        <translation>тангенс</translation>
    </message>
    <message>
        <source>tangent of the number in radians</source>
        <translation>тангенс числа в радианах</translation>
    </message>
    <message>
        <source>cotangent</source>
        <translation>котангенс</translation>
    </message>
    <message>
        <source>cotangent of the number in radians</source>
        <translation>котангенс числа в радианах</translation>
    </message>
    <message>
        <source>square</source>
        <translation>квадрат</translation>
    </message>
    <message>
        <source>squares the number</source>
        <translation>возвести число в квадрат</translation>
    </message>
    <message>
        <source>cube</source>
        <translation>куб</translation>
    </message>
    <message>
        <source>cubes the number</source>
        <translation>возвести число в куб</translation>
    </message>
    <message>
        <source>power</source>
        <translation>степень</translation>
    </message>
    <message>
        <source>starts raising the number on the display to a power</source>
        <translation>начать возведение числа на дисплее в степень</translation>
    </message>
    <message>
        <source>square root</source>
        <translation>квадратный корень</translation>
    </message>
    <message>
        <source>square root of the number</source>
        <translation>квадратный корень из числа</translation>
    </message>
    <message>
        <source>root of degree y</source>
        <translation>корень степени игрек</translation>
    </message>
    <message>
        <source>starts taking a root of the number on the display</source>
        <translation>начать извлечение корня из числа на дисплее</translation>
    </message>
    <message>
        <source>pi</source>
        <translation>пи</translation>
    </message>
    <message>
        <source>shows the number pi</source>
        <translation>показать число пи</translation>
    </message>
    <message>
        <source>number e</source>
        <translation>число е</translation>
    </message>
    <message>
        <source>shows the number e</source>
        <translation>показать число е</translation>
    </message>
    <message>
        <source>to radians</source>
        <translation>в радианы</translation>
    </message>
    <message>
        <source>converts degrees to radians</source>
        <translation>перевести градусы в радианы</translation>
    </message>
    <message>
        <source>to degrees</source>
        <translation>в градусы</translation>
    </message>
    <message>
        <source>converts radians to degrees</source>
        <translation>перевести радианы в градусы</translation>
    </message>
    <message>
        <source>ten to the power x</source>
        <translation>десять в степени икс</translation>
    </message>
    <message>
        <source>raises ten to the power of the number</source>
        <translation>возвести десять в степень числа</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>процент</translation>
    </message>
    <message>
        <source>starts taking a percentage of the number on the display</source>
        <translation>начать вычисление процента от числа на дисплее</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>очистить</translation>
    </message>
    <message>
        <source>clears the display</source>
        <translation>очистить дисплей</translation>
    </message>
    <message>
        <source>backspace</source>
        <translation>забой</translation>
    </message>
    <message>
        <source>deletes the last character</source>
        <translation>удалить последний символ</translation>
    </message>
    <message>
        <source>common logarithm</source>
        <translation>десятичный логарифм</translation>
    </message>
    <message>
        <source>base ten logarithm of the number</source>
        <translation>десятичный логарифм числа</translation>
    </message>
    <message>
        <source>natural logarithm</source>
        <translation>натуральный логарифм</translation>
    </message>
    <message>
        <source>natural logarithm of the number</source>
        <translation>натуральный логарифм числа</translation>
    </message>
    <message>
        <source>factorial</source>
        <translation>факториал</translation>
    </message>
    <message>
        <source>factorial of the number</source>
        <translation>факториал числа</translation>
    </message>
    <message>
        <source>logarithm to a base</source>
        <translation>логарифм по основанию</translation>
    </message>
    <message>
        <source>starts taking the logarithm of the number on the display</source>
        <translation>начать логарифм числа на дисплее по основанию</translation>
    </message>
</context>
<context>
    <name>calc87::AppMessageBox</name>
    <message>
        <source>message text</source>
        <translation>текст сообщения</translation>
    </message>
</context>
<context>
    <name>calc87::DisplayAnnouncer</name>
    <message>
        <source>empty</source>
        <translation>пусто</translation>
    </message>
</context>
<context>
    <name>calc87::TForm1</name>
    <message>
        <source>Calculator</source>
        <translation>Калькулятор</translation>
    </message>
    <message>
        <source>display</source>
        <translation>дисплей</translation>
    </message>
    <message>
        <source>the number that the keys read and write</source>
        <translation>число, которое читают и пишут клавиши</translation>
    </message>
    <message>
        <source>credits</source>
        <translation>авторы</translation>
    </message>
    <message>
        <source>who wrote the program</source>
        <translation>кто написал программу</translation>
    </message>
    <message>
        <source>window size</source>
        <translation>размер окна</translation>
    </message>
    <message>
        <source>drag to resize the window</source>
        <translation>потянуть, чтобы изменить размер окна</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Calculator by the calc87 team</source>
        <translation>Калькулятор от команды разработчиков calc87</translation>
    </message>
    <message>
        <source>calc87 written by the calc87 team</source>
        <translation>calc87 написан командой calc87</translation>
    </message>
</context>
</TS>
