<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>host::HostSession</name>
    <message>
        <source>&apos;%1&apos; não é um banco de dados do Kavro ERP.</source>
        <translation>&apos;%1&apos; no es una base de datos de Kavro ERP.</translation>
    </message>
    <message>
        <source>O arquivo de banco de dados &apos;%1&apos; não existe.</source>
        <translation>El archivo de base de datos &apos;%1&apos; no existe.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um arquivo.</source>
        <translation>&apos;%1&apos; no es un archivo.</translation>
    </message>
    <message>
        <source>Não foi possível ler &apos;%1&apos;: %2</source>
        <translation>No se pudo leer &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um arquivo de banco de dados.</source>
        <translation>&apos;%1&apos; no es un archivo de base de datos.</translation>
    </message>
    <message>
        <source>Não foi possível abrir &apos;%1&apos;: %2</source>
        <translation>No se pudo abrir &apos;%1&apos;: %2</translation>
    </message>
</context>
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
    <message>
        <source>A tela do Boletim Abate não abriu.</source>
        <translation>La pantalla del Boletín de faena no se abrió.</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1.</source>
        <translation>No se pudo grabar %1.</translation>
    </message>
    <message>
        <source>Criando o banco de dados de demonstração %1 ...</source>
        <translation>Creando la base de datos de demostración %1 ...</translation>
    </message>
    <message>
        <source>O usuário %1 não tem acesso à empresa %2 (ou ela não existe).</source>
        <translation>El usuario %1 no tiene acceso a la empresa %2 (o no existe).</translation>
    </message>
</context>
<context>
    <name>host::PluginLibrary</name>
    <message>
        <source>Plug-in não encontrado: %1</source>
        <translation>Plug-in no encontrado: %1</translation>
    </message>
    <message>
        <source>Não foi possível carregar o plug-in %1: %2</source>
        <translation>No se pudo cargar el plug-in %1: %2</translation>
    </message>
    <message>
        <source>%1 não é o plug-in do Boletim Abate (faltam funções exportadas).</source>
        <translation>%1 no es el plug-in del Boletín de faena (faltan funciones exportadas).</translation>
    </message>
</context>
</TS>
