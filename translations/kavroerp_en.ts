<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>host::MainWindow</name>
    <message>
        <source>Kavro ERP — use o menu Pecuária › Boletim Abate</source>
        <translation>Kavro ERP — use the menu Livestock › Slaughter bulletin</translation>
    </message>
    <message>
        <source>&amp;Arquivo</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Pecuária</source>
        <translation>&amp;Livestock</translation>
    </message>
    <message>
        <source>&amp;Boletim Abate</source>
        <translation>Slaughter &amp;bulletin</translation>
    </message>
    <message>
        <source>Boletim Abate (&amp;modal)</source>
        <translation>Slaughter bulletin (&amp;modal)</translation>
    </message>
    <message>
        <source>Boletim Abate (&amp;não modal)</source>
        <translation>Slaughter bulletin (&amp;modeless)</translation>
    </message>
    <message>
        <source>Banco: %1   Usuário: %2</source>
        <translation>Database: %1   User: %2</translation>
    </message>
</context>
</TS>
