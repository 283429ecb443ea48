<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>TDBNavigator</name>
    <message>
        <source>Inserir</source>
        <translation>Insertar</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Borrar</translation>
    </message>
</context>
<context>
    <name>report::PageView</name>
    <message>
        <source>Nenhuma página</source>
        <translation>Ninguna página</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
</context>
<context>
    <name>ui::DateEdit</name>
    <message>
        <source>Calendário</source>
        <translation>Calendario</translation>
    </message>
</context>
<context>
    <name>ui::Input</name>
    <message>
        <source>%1: &quot;%2&quot; não é uma data válida (dia/mês/ano).</source>
        <translation>%1: &quot;%2&quot; no es una fecha válida (día/mes/año).</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; não é um número.</source>
        <translation>%1: &quot;%2&quot; no es un número.</translation>
    </message>
    <message>
        <source>%1: o texto tem %2 caracteres; o campo aceita no máximo %3.</source>
        <translation>%1: el texto tiene %2 caracteres; el campo acepta como máximo %3.</translation>
    </message>
    <message>
        <source>%1: o valor &quot;%2&quot; é grande demais.</source>
        <translation>%1: el valor &quot;%2&quot; es demasiado grande.</translation>
    </message>
    <message>
        <source>%1: informe um número inteiro, não negativo (&quot;%2&quot; não serve).</source>
        <translation>%1: indique un número entero, no negativo (&quot;%2&quot; no sirve).</translation>
    </message>
</context>
<context>
    <name>ui::LangDispatcher</name>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Informacíon</translation>
    </message>
    <message>
        <source>Advertência</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Si</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Anula</source>
        <translation>&amp;Aborta</translation>
    </message>
    <message>
        <source>&amp;Repete</source>
        <translation>&amp;Reintenta</translation>
    </message>
    <message>
        <source>&amp;Ignora</source>
        <translation>&amp;Ignora</translation>
    </message>
    <message>
        <source>&amp;Todos</source>
        <translation>&amp;Todos</translation>
    </message>
    <message>
        <source>N&amp;ão para Todos</source>
        <translation>N&amp;o a Todos</translation>
    </message>
    <message>
        <source>Sim para T&amp;odos</source>
        <translation>Si a T&amp;odos</translation>
    </message>
</context>
</TS>
