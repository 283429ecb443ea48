<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>host::MainWindow</name>
    <message>
        <source>Kavro ERP — use o menu Pecuária › Boletim Abate</source>
        <translation>Kavro ERP — use el menú Ganadería › Boletín de faena</translation>
    </message>
    <message>
        <source>&amp;Arquivo</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Pecuária</source>
        <translation>&amp;Ganadería</translation>
    </message>
    <message>
        <source>&amp;Boletim Abate</source>
        <translation>&amp;Boletín de faena</translation>
    </message>
    <message>
        <source>Boletim Abate (&amp;modal)</source>
        <translation>Boletín de faena (&amp;modal)</translation>
    </message>
    <message>
        <source>Boletim Abate (&amp;não modal)</source>
        <translation>Boletín de faena (&amp;no modal)</translation>
    </message>
    <message>
        <source>Banco: %1   Usuário: %2</source>
        <translation>Base de datos: %1   Usuario: %2</translation>
    </message>
</context>
</TS>
