<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TrevolanMainWindow</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>About Trevolan</source>
        <translation>Über Trevolan</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Pfad:</translation>
    </message>
    <message>
        <source>Category-Properties</source>
        <translation>Kategorie-Eigenschaften</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>ready for download.</source>
        <translation>bereit zum Download.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Install ready.</source>
        <translation>Installation abgeschlossen.</translation>
    </message>
    <message>
        <source>Reset ready.</source>
        <translation>Zurücksetzen abgeschlossen.</translation>
    </message>
    <message>
        <source>RemoveBackup ready.</source>
        <translation>Löschen der Sicherungskopien abgeschlossen.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>There are no new updates available.</source>
        <translation>Es sind keine neuen Updates verfügbar.</translation>
    </message>
    <message>
        <source>Download failed!</source>
        <translation>Download fehlgeschlagen!</translation>
    </message>
    <message>
        <source>downloaded.</source>
        <translation>heruntergeladen.</translation>
    </message>
    <message>
        <source>Download failed.</source>
        <translation>Download fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Failed to connect to Kestrova-Server.</source>
        <translation>Verbindung zum Kestrova-Server fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Run download.</source>
        <translation>Download läuft...</translation>
    </message>
    <message>
        <source>Run reset.</source>
        <translation>Zurücksetzen läuft...</translation>
    </message>
    <message>
        <source>Run install.</source>
        <translation>Installation läuft...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Installation-File not found.</source>
        <translation>Installationsdatei nicht gefunden.</translation>
    </message>
    <message>
        <source>Dataset-Filter</source>
        <translation>Datensatz-Filter</translation>
    </message>
    <message>
        <source>Dataset:</source>
        <translation>Datensatz:</translation>
    </message>
    <message>
        <source>The Product-Select-List ist empty.</source>
        <translation>Die Produktauswahlliste ist leer.</translation>
    </message>
    <message>
        <source>Please select products for update.</source>
        <translation>Bitte wählen Sie Produkte für das Update aus.</translation>
    </message>
    <message>
        <source>Please select products for remove backup.</source>
        <translation>Bitte wählen Sie Produkte zum Löschen der Sicherungskopie aus.</translation>
    </message>
    <message>
        <source>Please select products for reset.</source>
        <translation>Bitte wählen Sie Produkte zum Zurücksetzen aus.</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Attention:</source>
        <translation>Achtung:</translation>
    </message>
    <message>
        <source>Overwritten Navdata-Files.</source>
        <translation>Bei der Installation des Updates werden die vorhandenen Navigationsdaten überschrieben. Vor der Installation wird eine Sicherungskopie angelegt. Mit „Zurücksetzen“ können Sie die gesicherten Daten wiederherstellen.</translation>
    </message>
    <message>
        <source>OverwriteAccept</source>
        <translation>Ich habe den Warnhinweis zur Kenntnis genommen.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Product-Dataset Reset</source>
        <translation>Datensätze zurücksetzen</translation>
    </message>
    <message>
        <source>Product-Dataset Update</source>
        <translation>Datensätze aktualisieren</translation>
    </message>
    <message>
        <source>auto update</source>
        <translation>Automatisches Update</translation>
    </message>
    <message>
        <source>run updater manually</source>
        <translation>Jetzt nach Updates suchen</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Datasets was found:</source>
        <translation>Gefundene Datensätze:</translation>
    </message>
    <message>
        <source>Install failed</source>
        <translation>Installation fehlgeschlagen</translation>
    </message>
    <message>
        <source>Install success</source>
        <translation>Installation erfolgreich</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>Download success</source>
        <translation>Download erfolgreich</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>installiert</translation>
    </message>
    <message>
        <source>backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
    <message>
        <source>Restore Trevolan default settings</source>
        <translation>Standardeinstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>Reset Navdata-Files.</source>
        <translation>Beim Zurücksetzen werden die gesicherten Zyklusdaten der ausgewählten Produkte wiederhergestellt. Die zuletzt installierte Zyklusversion wird dabei überschrieben. Wird für ein ausgewähltes Produkt keine Sicherungskopie gefunden, bleiben die installierten Daten unverändert und weiterhin gültig.</translation>
    </message>
    <message>
        <source>Run update now</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
    <message>
        <source>create cycle backup data</source>
        <translation>Sicherungskopie der Zyklusdaten anlegen</translation>
    </message>
    <message>
        <source>If you have a problem with Trevolan please read the manual</source>
        <translation>Bei Problemen mit Trevolan lesen Sie bitte das Handbuch.</translation>
    </message>
    <message>
        <source>Open manual</source>
        <translation>Handbuch öffnen</translation>
    </message>
    <message>
        <source>LGPL-licensed components</source>
        <translation>LGPL-lizenzierte Komponenten</translation>
    </message>
    <message>
        <source>The program includes the following components:</source>
        <translation>Das Programm enthält die folgenden Komponenten:</translation>
    </message>
    <message>
        <source>End User License Agreement</source>
        <translation>Endbenutzer-Lizenzvertrag</translation>
    </message>
    <message>
        <source>Or visit our</source>
        <translation>Oder besuchen Sie unser Support-Forum</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>remove backup files</source>
        <translation>Sicherungskopie löschen</translation>
    </message>
    <message>
        <source>Email notification when a new version will be available</source>
        <translation>E-Mail-Benachrichtigung bei neuer Version</translation>
    </message>
    <message>
        <source>Show Product-Select-List</source>
        <translation>Produktliste anzeigen</translation>
    </message>
    <message>
        <source>Hide Product-Select-List</source>
        <translation>Produktliste ausblenden</translation>
    </message>
    <message>
        <source>Product-Dataset RemoveBackup</source>
        <translation>Zyklus-Sicherungskopien löschen</translation>
    </message>
    <message>
        <source>RemoveBackup</source>
        <translation>Sicherung löschen</translation>
    </message>
    <message>
        <source>Remove backup success</source>
        <translation>Löschen der Sicherung erfolgreich</translation>
    </message>
    <message>
        <source>Remove backup failed</source>
        <translation>Löschen der Sicherung fehlgeschlagen</translation>
    </message>
    <message>
        <source>for</source>
        <translation>für</translation>
    </message>
    <message>
        <source>RemoveBackup Navdata-Files.</source>
        <translation>Wenn Sie die Sicherungskopien löschen, wird Ihre Zyklus-Sicherung vollständig entfernt.</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Login / Logout</source>
        <translation>Anmelden / Abmelden</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>successful</source>
        <translation>erfolgreich</translation>
    </message>
    <message>
        <source>Create backup info.</source>
        <translation>Bei der Deinstallation von Trevolan wird der gesamte Inhalt des Trevolan-Ordners gelöscht. Sie können Ihre lokale Kopie der Datensätze sichern, um sie später wieder zu laden.</translation>
    </message>
    <message>
        <source>Create backup</source>
        <translation>Sicherung erstellen</translation>
    </message>
    <message>
        <source>Load backup</source>
        <translation>Sicherung laden</translation>
    </message>
    <message>
        <source>Run create backup.</source>
        <translation>Sicherung wird erstellt...</translation>
    </message>
    <message>
        <source>Run load backup.</source>
        <translation>Sicherung wird geladen...</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>backup empty</source>
        <translation>Keine Datensätze vorhanden.</translation>
    </message>
    <message>
        <source>Legal warning.</source>
        <translation>Dieses Programm ist weltweit urheberrechtlich geschützt. Das Kopieren oder Verbreiten, auch in Teilen, ohne Lizenz ist verboten und wird strafrechtlich verfolgt.</translation>
    </message>
    <message>
        <source>The server stopped answering</source>
        <translation>Der Server antwortet nicht mehr</translation>
    </message>
    <message>
        <source>The version list of the server is not valid.</source>
        <translation>Die Versionsliste des Servers ist ungültig.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>noch %1</translation>
    </message>
    <message>
        <source>Proxy login</source>
        <translation>Proxy-Anmeldung</translation>
    </message>
    <message>
        <source>The proxy %1 asks for a login.</source>
        <translation>Der Proxy %1 verlangt eine Anmeldung.</translation>
    </message>
    <message>
        <source>The proxy did not accept the login. Please try again.</source>
        <translation>Der Proxy hat die Anmeldung nicht angenommen. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Trevolan</source>
        <translation>Trevolan</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>X-Plane 10</source>
        <translation>X-Plane 10</translation>
    </message>
    <message>
        <source>X-Plane 11</source>
        <translation>X-Plane 11</translation>
    </message>
    <message>
        <source>Prepar3D v2</source>
        <translation>Prepar3D v2</translation>
    </message>
    <message>
        <source>Prepar3D v3</source>
        <translation>Prepar3D v3</translation>
    </message>
    <message>
        <source>Prepar3D v4</source>
        <translation>Prepar3D v4</translation>
    </message>
    <message>
        <source>FSX</source>
        <translation>FSX</translation>
    </message>
    <message>
        <source>FS2004</source>
        <translation>FS2004</translation>
    </message>
    <message>
        <source>Cycle:</source>
        <translation>Zyklus:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Trevolan Update</source>
        <translation>Trevolan-Update</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Run unzip.</source>
        <translation>Update wird entpackt...</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>not found new files</source>
        <translation>keine neuen Dateien gefunden</translation>
    </message>
    <message>
        <source>Dataset: </source>
        <translation>Datensatz: </translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Reset failed</source>
        <translation>Zurücksetzen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Reset success</source>
        <translation>Zurücksetzen erfolgreich</translation>
    </message>
    <message>
        <source>Run RemoveBackup.</source>
        <translation>Sicherung wird gelöscht...</translation>
    </message>
    <message>
        <source>Trevolan Update-Manager</source>
        <translation>Trevolan-Update-Manager</translation>
    </message>
    <message>
        <source>AddOn-Dataset Update-Manager</source>
        <translation>Update-Manager für Add-on-Daten</translation>
    </message>
    <message>
        <source>The code signature of this bundle is not valid:</source>
        <translation>Die Code-Signatur dieses Pakets ist ungültig:</translation>
    </message>
    <message>
        <source>The updater could not be started:</source>
        <translation>Das Update-Programm konnte nicht gestartet werden:</translation>
    </message>
    <message>
        <source>Download success file:</source>
        <translation>Download erfolgreich, Datei:</translation>
    </message>
    <message>
        <source>Failed download file:</source>
        <translation>Download fehlgeschlagen, Datei:</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Email address for the new-version notification:</source>
        <translation>E-Mail-Adresse für die Benachrichtigung über neue Versionen:</translation>
    </message>
    <message>
        <source>Please enter a valid e-mail address (name@example.com).</source>
        <translation>Bitte geben Sie eine gültige E-Mail-Adresse ein (name@beispiel.de).</translation>
    </message>
    <message>
        <source>No email address stored.</source>
        <translation>Keine E-Mail-Adresse gespeichert.</translation>
    </message>
</context>
</TS>
