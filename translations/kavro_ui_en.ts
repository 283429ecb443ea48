<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>report::PageView</name>
    <message>
        <source>Nenhuma página</source>
        <translation>No pages</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>ui::DateEdit</name>
    <message>
        <source>Calendário</source>
        <translation>Calendar</translation>
    </message>
</context>
<context>
    <name>ui::LangDispatcher</name>
    <message>
        <source>Confirmação</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Advertência</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Anula</source>
        <translation>&amp;Abort</translation>
    </message>
    <message>
        <source>&amp;Repete</source>
        <translation>&amp;Retry</translation>
    </message>
    <message>
        <source>&amp;Ignora</source>
        <translation>&amp;Ignore</translation>
    </message>
    <message>
        <source>&amp;Todos</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>N&amp;ão para Todos</source>
        <translation>N&amp;o to All</translation>
    </message>
    <message>
        <source>Sim para T&amp;odos</source>
        <translation>Yes to &amp;All</translation>
    </message>
</context>
</TS>
