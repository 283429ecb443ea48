<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>erpdb::Messages</name>
    <message>
        <source>Tipo de abate inválido: &apos;%1&apos; (informe P para abate próprio ou T para abate de terceiros).</source>
        <translation>Tipo de faena no válido: &apos;%1&apos; (indique P para faena propia o T para faena de terceros).</translation>
    </message>
    <message>
        <source>Não há abate próprio da empresa %1 em %2 para gerar o boletim de abate.</source>
        <translation>No hay faena propia de la empresa %1 el %2 para generar el boletín de faena.</translation>
    </message>
    <message>
        <source>Não há abate de terceiros da empresa %1 em %2 para gerar o boletim de abate.</source>
        <translation>No hay faena de terceros de la empresa %1 el %2 para generar el boletín de faena.</translation>
    </message>
    <message>
        <source>Data do boletim de abate não informada.</source>
        <translation>No se indicó la fecha del boletín de faena.</translation>
    </message>
    <message>
        <source>Registro duplicado: já existe um registro com esta chave.</source>
        <translation>Registro duplicado: ya existe un registro con esta clave.</translation>
    </message>
    <message>
        <source>O banco de dados está ocupado com a gravação de outro usuário. Aguarde alguns instantes e tente novamente.</source>
        <translation>La base de datos está ocupada con la grabación de otro usuario. Espere unos instantes e inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>O registro está bloqueado por outro usuário. Tente novamente em instantes.</source>
        <translation>El registro está bloqueado por otro usuario. Inténtelo de nuevo en unos instantes.</translation>
    </message>
    <message>
        <source>Identificador inválido no comando enviado ao banco de dados.</source>
        <translation>Identificador no válido en la sentencia enviada a la base de datos.</translation>
    </message>
    <message>
        <source>Tabela ou visão inexistente no banco de dados.</source>
        <translation>La tabla o vista no existe en la base de datos.</translation>
    </message>
    <message>
        <source>Nem todas as variáveis do comando foram informadas.</source>
        <translation>No se informaron todas las variables de la sentencia.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para esta operação.</source>
        <translation>El usuario no tiene permiso para esta operación.</translation>
    </message>
    <message>
        <source>Campo obrigatório não preenchido.</source>
        <translation>Campo obligatorio sin completar.</translation>
    </message>
    <message>
        <source>Campo obrigatório não pode ficar vazio.</source>
        <translation>Un campo obligatorio no puede quedar vacío.</translation>
    </message>
    <message>
        <source>Valor maior que a precisão permitida para o campo.</source>
        <translation>Valor mayor que la precisión permitida para el campo.</translation>
    </message>
    <message>
        <source>Divisão por zero.</source>
        <translation>División por cero.</translation>
    </message>
    <message>
        <source>Número inválido.</source>
        <translation>Número no válido.</translation>
    </message>
    <message>
        <source>Data inválida.</source>
        <translation>Fecha no válida.</translation>
    </message>
    <message>
        <source>Data inválida: mês inexistente.</source>
        <translation>Fecha no válida: el mes no existe.</translation>
    </message>
    <message>
        <source>Data inválida: dia inexistente no mês.</source>
        <translation>Fecha no válida: el día no existe en el mes.</translation>
    </message>
    <message>
        <source>Data inválida: caractere não numérico onde se esperava um número.</source>
        <translation>Fecha no válida: carácter no numérico donde se esperaba un número.</translation>
    </message>
    <message>
        <source>Data inválida: o texto não corresponde ao formato.</source>
        <translation>Fecha no válida: el texto no corresponde al formato.</translation>
    </message>
    <message>
        <source>Sequência inexistente no banco de dados.</source>
        <translation>La secuencia no existe en la base de datos.</translation>
    </message>
    <message>
        <source>Registro relacionado não encontrado: informe um código existente.</source>
        <translation>Registro relacionado no encontrado: indique un código existente.</translation>
    </message>
    <message>
        <source>O boletim de abate possui registros dependentes (linhas impressas, certificados ou demonstrativo) e não pode ser excluído.</source>
        <translation>El boletín de faena tiene registros dependientes (filas impresas, certificados o estado) y no se puede borrar.</translation>
    </message>
    <message>
        <source>Este registro não pode ser excluído porque possui registros dependentes.</source>
        <translation>Este registro no se puede borrar porque tiene registros dependientes.</translation>
    </message>
    <message>
        <source>Rotina inexistente ou inválida no banco de dados.</source>
        <translation>Rutina inexistente o no válida en la base de datos.</translation>
    </message>
    <message>
        <source>Valor maior que o tamanho do campo.</source>
        <translation>Valor mayor que el tamaño del campo.</translation>
    </message>
    <message>
        <source>Usuário &apos;%1&apos; não cadastrado no banco de dados.</source>
        <translation>El usuario &apos;%1&apos; no está registrado en la base de datos.</translation>
    </message>
    <message>
        <source>Usuário &apos;%1&apos; está inativo.</source>
        <translation>El usuario &apos;%1&apos; está inactivo.</translation>
    </message>
    <message>
        <source>Ocorreu um erro não previsto. Informe ao suporte técnico a mensagem abaixo:
%1</source>
        <translation>Se produjo un error no previsto. Informe al soporte técnico el mensaje siguiente:
%1</translation>
    </message>
    <message>
        <source>Contabilização on-line: o período contábil de %1 a %2 da empresa %3 está fechado; o boletim de abate %4 de %5 não pode ser excluído.</source>
        <translation>Contabilización en línea: el período contable del %1 al %2 de la empresa %3 está cerrado; el boletín de faena %4 del %5 no se puede borrar.</translation>
    </message>
    <message>
        <source>Contabilização on-line: o período contábil de %1 a %2 da empresa %3 está fechado; o boletim de abate %4 de %5 não pode ser alterado.</source>
        <translation>Contabilización en línea: el período contable del %1 al %2 de la empresa %3 está cerrado; el boletín de faena %4 del %5 no se puede modificar.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um banco de dados do ERP Kavro.</source>
        <translation>&apos;%1&apos; no es una base de datos del ERP Kavro.</translation>
    </message>
    <message>
        <source>pt</source>
        <extracomment>The code of this catalog&apos;s language (es, en): the server&apos;s functions answer in it.</extracomment>
        <translation>es</translation>
    </message>
    <message>
        <source>O registro foi alterado ou excluído por outro usuário depois de lido. Consulte-o novamente e refaça a alteração.</source>
        <translation>El registro fue modificado o eliminado por otro usuario después de leído. Consúltelo nuevamente y rehaga la modificación.</translation>
    </message>
</context>
</TS>
