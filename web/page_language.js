// The page's own text in the program's language (emcc --pre-js, after
// web/page_sharing.js): `lang` and the texts of the page's controls and
// panels follow the language the program runs in (web_main.cpp's
// vtr_language, asked after a picture: the language screen draws).
// Elements carry data-text (their text), data-label (aria-label and title)
// or data-title, each a key of TEXTS.
'use strict';

(function (vp) {
  var $ = vp.$;

  var TEXTS = {
    fullscreen: ['Full screen', 'Schermo intero'],
    fullscreenLabel: ['Show the screen on the whole display (Alt+Enter)', 'Mostra lo schermo su tutto il display (Alt+Invio)'],
    upload: ['Upload files', 'Carica file'],
    uploadLabel: ['Put .vtr, .inp, .s1p and .s2p files into the data directory (or drop them on the page)',
                  'Metti file .vtr, .inp, .s1p e .s2p nella cartella dei dati (o trascinali sulla pagina)'],
    copyLink: ['Copy link', 'Copia link'],
    copyLinkLabel: ['Put a link to the design on the screen into the address bar and the clipboard',
                    'Metti un link al progetto sullo schermo nella barra degli indirizzi e negli appunti'],
    files: ['Data directory', 'Cartella dei dati'],
    filesNote: ['Kept in this browser. Net files (ctrl-S), print jobs and F12 screen pictures appear here: ' +
                'click a net file to open it, the arrow to download.',
                'Conservati in questo browser. Qui compaiono le reti (ctrl-S), le stampe e le immagini dello ' +
                'schermo (F12): un clic su una rete la apre, la freccia la scarica.'],
    keysNote: ['The keys go to the program while the screen has the focus; Shift+Tab leaves it for the page\'s controls.',
               'I tasti vanno al programma quando lo schermo ha il fuoco; Maiusc+Tab passa ai comandi della pagina.'],
    chain: ['Chain', 'Catena'],
    chainEmpty: ['No element yet: F8 adds one.', 'Ancora nessun elemento: F8 ne aggiunge uno.'],
    kind: ['Kind', 'Tipo'],
    value: ['Value', 'Valore'],
    conn: ['Conn.', 'Conn.'],
    undo: ['Undo', 'Annulla'],
    undoLabel: ['Undo the last change of the design (ctrl-Z)', 'Annulla l\'ultima modifica del progetto (ctrl-Z)'],
    redo: ['Redo', 'Ripeti'],
    redoLabel: ['Redo the change undone (ctrl-Y)', 'Ripeti la modifica annullata (ctrl-Y)'],
    edit: ['Edit element', 'Modifica l\'elemento'],
    delete: ['Delete element', 'Elimina l\'elemento'],
    readouts: ['Readouts at f0', 'Letture a f0'],
    readoutNode: ['Node', 'Nodo'],
    input: ['Input', 'Ingresso'],
    follow: ['as the program', 'come il programma'],
    start: ['start point', 'punto iniziale'],
    after: ['after', 'dopo'],
    returnLoss: ['Return loss', 'Perdita di ritorno'],
    atChart: ['The program is in a prompt: end it (Enter or Esc) first.',
              'Il programma attende una risposta: concluderla prima (Invio o Esc).'],
    screenLabel: ['VANTIRO screen: the Smith chart workbench. Keys go to the program; Shift+Tab leaves the screen.',
                  'Schermo di VANTIRO: il banco della carta di Smith. I tasti vanno al programma; Maiusc+Tab esce dallo schermo.'],
    keybar: ['Keys for the program', 'Tasti per il programma'],
    useAsLoad: ['Use as the load:', 'Usa come carico:'],
    usingLoad: ['The load is now', 'Il carico ora \u00e8'],
    keySheet: ['Keys', 'Tasti'],
    settings: ['Settings', 'Impostazioni'],
    settingsNote: ['Kept as this page\'s vtr.cfg; used from the next start (Start again or reload).',
                   'Conservate come vtr.cfg di questa pagina; valgono dal prossimo avvio (Ricomincia o ricarica).'],
    language: ['Language', 'Lingua'],
    askLanguage: ['ask at the start', 'chiedi all\'avvio'],
    points: ['Points per arc', 'Punti per arco'],
    lightSpeed: ['Propagation speed (m\u00b7MHz)', 'Velocit\u00e0 di propagazione (m\u00b7MHz)'],
    repeatStart: ['Key repeat code at the start (0\u201331; 32 none)', 'Codice di ripetizione tasti all\'avvio (0\u201331; 32 nessuno)'],
    repeatExit: ['Key repeat code at the end (0\u201331; 32 none)', 'Codice di ripetizione tasti alla fine (0\u201331; 32 nessuno)'],
    gridZ: ['Z grid colour (0\u201363)', 'Colore griglia Z (0\u201363)'],
    gridY: ['Y grid colour (0\u201363)', 'Colore griglia Y (0\u201363)'],
    gridR: ['Reflection grid colour (0\u201363)', 'Colore griglia di riflessione (0\u201363)'],
    gridQ: ['Constant-Q colour (0\u201363)', 'Colore curve a Q costante (0\u201363)'],
    save: ['Save', 'Salva'],
    reset: ['As shipped', 'Come fornite'],
    settingsRange: ['Out of range:', 'Fuori intervallo:'],
    settingsSaved: ['Settings saved: they apply from the next start (Start again or reload).',
                    'Impostazioni salvate: valgono dal prossimo avvio (Ricomincia o ricarica).'],
    settingsNotKept: ['This browser keeps no settings for this page.', 'Questo browser non conserva impostazioni per questa pagina.'],
    settingsReset: ['Settings as shipped from the next start.', 'Impostazioni come fornite dal prossimo avvio.'],
    response: ['Response', 'Risposta'],
    plotLabel: ['SWR and return loss of the input over the band', 'SWR e perdita di ritorno dell\'ingresso nella banda'],
    swrKey: ['SWR (left)', 'SWR (a sinistra)'],
    rlKey: ['return loss in dB (right)', 'perdita di ritorno in dB (a destra)'],
    bandFrom: ['Band from (MHz)', 'Banda da (MHz)'],
    bandTo: ['Band to (MHz)', 'Banda fino a (MHz)'],
    setBand: ['Set', 'Imposta'],
    autoBand: ['The band f0 \u00b1 20 %', 'La banda f0 \u00b1 20 %'],
    swrLimit: ['SWR limit', 'Limite di SWR'],
    within: ['Within SWR', 'Entro SWR'],
    badBand: ['The band needs 0 < from < to.', 'La banda richiede 0 < da < a.'],
    saveS1p: ['Download the input over the band as a Touchstone .s1p', 'Scarica l\'ingresso nella banda come Touchstone .s1p'],
    saveNet: ['Download the design as a net file', 'Scarica il progetto come file di rete'],
    noDesign: ['There is no design yet: set a start impedance first.', 'Non c\'\u00e8 ancora un progetto: imposta prima un\'impedenza iniziale.'],
    shift: ['Shift: the tuning keys of the auxiliary values', 'Maiusc: i tasti di taratura dei valori ausiliari'],
    // The page's own messages and the plot's words ({0}, {1}: what the caller fills in).
    yieldOf: ['F10 run: yield', 'Simulazione F10: resa'],
    of: ['of', 'su'],
    copiesWithin: ['copies within SWR', 'copie entro SWR'],
    overBand: ['over the band', 'in tutta la banda'],
    tolLength: ['T length', 'lunghezza T'],
    tolImpedance: ['T impedance', 'impedenza T'],
    savePlotSvg: ['Download the plot as SVG', 'Scarica il grafico come SVG'],
    savePlotPng: ['Download the plot as PNG', 'Scarica il grafico come PNG'],
    chartExport: ['Chart with the path:', 'Carta con il percorso:'],
    saveChartSvg: ['Download the Smith chart with the path as SVG', 'Scarica la carta di Smith con il percorso come SVG'],
    saveChartPng: ['Download the Smith chart with the path as PNG', 'Scarica la carta di Smith con il percorso come PNG'],
    chartTitle: ['Smith chart with the path of the design', 'Carta di Smith con il percorso del progetto'],
    noPicture: ['The browser made no picture.', 'Il browser non ha prodotto l\'immagine.'],
    screenNotStored: ['The screen picture could not be stored.', 'Non \u00e8 stato possibile conservare l\'immagine dello schermo.'],
    screenSaved: ['Screen saved as {0}.', 'Schermo salvato come {0}.'],
    screenSavedBoth: ['Screen saved as {0} and, at 4:3, {1}.', 'Schermo salvato come {0} e, in 4:3, {1}.'],
    printSaved: ['Print job saved as {0}.', 'Stampa salvata come {0}.'],
    pageNotStored: ['The page picture {0} could not be stored.', 'Non \u00e8 stato possibile conservare l\'immagine di pagina {0}.'],
    cannotRead: ['Cannot read {0}', 'Impossibile leggere {0}'],
    askDelete: ['Delete {0}? It cannot be brought back.', 'Eliminare {0}? Non si potr\u00e0 recuperare.'],
    deleted: ['Deleted {0}.', '{0} eliminato.'],
    notDeleted: ['{0} could not be deleted.', 'Non \u00e8 stato possibile eliminare {0}.'],
    opening: ['Opening {0}.', 'Apertura di {0}.'],
    opensLater: ['{0} opens when the program is back at the chart (end the prompt or run first).',
                 '{0} si apre quando il programma torna alla carta (concludere prima la richiesta o l\'esecuzione).'],
    openFile: ['Open {0} in the program', 'Apri {0} nel programma'],
    downloadFile: ['Download {0}', 'Scarica {0}'],
    deleteFile: ['Delete {0}', 'Elimina {0}'],
    notKeptMark: ['not kept', 'non conservato'],
    noFullScreen: ['Full screen is not available.', 'Lo schermo intero non \u00e8 disponibile.'],
    noShare: ['There is no design to share yet: set a start impedance first.',
              'Non c\'\u00e8 ancora un progetto da condividere: imposta prima un\'impedenza iniziale.'],
    noLinks: ['This browser cannot make design links (no CompressionStream).',
              'Questo browser non pu\u00f2 creare collegamenti ai progetti (manca CompressionStream).'],
    linkCopied: ['Link to this design copied (also in the address bar).',
                 'Collegamento a questo progetto copiato (anche nella barra degli indirizzi).'],
    linkInBar: ['The link to this design is in the address bar.', 'Il collegamento a questo progetto \u00e8 nella barra degli indirizzi.'],
    settingsUnused: ['The page\'s settings could not be used.', 'Non \u00e8 stato possibile usare le impostazioni della pagina.'],
    faulted: ['The program stopped with a fault:', 'Il programma si \u00e8 fermato per un errore:'],
    ended: ['The program has ended.', 'Il programma \u00e8 terminato.'],
    endedCode: ['The program has ended (code {0}).', 'Il programma \u00e8 terminato (codice {0}).'],
    restart: ['Start again', 'Ricomincia'],
    notKeptIt: ['{0} not kept: this browser keeps no files for this page. Download it to keep it.',
                '{0} non conservato: questo browser non conserva file per questa pagina. Scaricarlo per tenerlo.'],
    notKeptThem: ['{0} not kept: this browser keeps no files for this page. Download them to keep them.',
                  '{0} non conservati: questo browser non conserva file per questa pagina. Scaricarli per tenerli.'],
    notStoredIt: ['{0} could not be kept in this browser ({1}); it lasts only until this tab closes.',
                  'Non \u00e8 stato possibile conservare {0} in questo browser ({1}); resta solo finch\u00e9 la scheda \u00e8 aperta.'],
    notStoredThem: ['{0} could not be kept in this browser ({1}); they last only until this tab closes.',
                    'Non \u00e8 stato possibile conservare {0} in questo browser ({1}); restano solo finch\u00e9 la scheda \u00e8 aperta.'],
    unkeptIt: ['{0} not kept: this browser keeps no files for this page; it lasts only until this tab closes.',
               '{0} non conservato: questo browser non conserva file per questa pagina; resta solo finch\u00e9 la scheda \u00e8 aperta.'],
    unkeptThem: ['{0} not kept: this browser keeps no files for this page; they last only until this tab closes.',
                 '{0} non conservati: questo browser non conserva file per questa pagina; restano solo finch\u00e9 la scheda \u00e8 aperta.'],
    askReplace: ['{0} is stored already. Replace it with the uploaded {1}?',
                 '{0} \u00e8 gi\u00e0 conservato. Sostituirlo con il {1} caricato?'],
    uploaded: ['Uploaded {0}.', 'Caricati: {0}.'],
    replaced: ['(replaced)', '(sostituito)'],
    keptStored: ['Kept the stored {0}.', 'Tenuto il {0} gi\u00e0 conservato.'],
    keptTaken: ['Kept the {0} another tab of this page has just stored; upload again to replace it.',
                'Tenuto il {0} appena conservato da un\'altra scheda di questa pagina; caricare di nuovo per sostituirlo.'],
    notTaken: ['Not taken (only .vtr, .inp, .s1p and .s2p files up to 8 MiB): {0}.',
               'Non accettati (solo file .vtr, .inp, .s1p e .s2p fino a 8 MiB): {0}.'],
    notStored: ['Could not be stored: {0}.', 'Non \u00e8 stato possibile conservare: {0}.'],
    storeFirst: ['The files are stored once the data directory has been read.',
                 'I file vengono conservati dopo la lettura della cartella dei dati.']
  };

  var language = 0;  // 0 English, 1 Italian

  // The text of `key` in the program's language, {0}, {1}, ... replaced
  // by the further arguments.
  function text(key) {
    var t = TEXTS[key], args = arguments;
    return (t ? t[language] : key).replace(/\{(\d)\}/g, function (m, i) { return String(args[Number(i) + 1]); });
  }

  function apply() {
    document.documentElement.lang = language ? 'it' : 'en';
    Array.prototype.forEach.call(document.querySelectorAll('[data-text]'), function (e) {
      e.textContent = text(e.getAttribute('data-text'));
    });
    Array.prototype.forEach.call(document.querySelectorAll('[data-title]'), function (e) {
      e.title = text(e.getAttribute('data-title'));
    });
    Array.prototype.forEach.call(document.querySelectorAll('[data-label]'), function (e) {
      var t = text(e.getAttribute('data-label'));
      e.setAttribute('aria-label', t);
      if (e.tagName === 'BUTTON') e.title = t;
    });
    vp.languageChanged.forEach(function (f) { f(); });
  }
  vp.languageChanged = [];

  function watch() {
    if (!Module._vtr_language) return;
    var l = Module._vtr_language();
    if (l < 0 || l === language) return;
    language = l;
    apply();
  }

  vp.text = text;
  vp.setUpLanguage = function () { vp.watchPictures(watch); };
  vp.page.language = function () { return language ? 'I' : 'E'; };
})(VtrPageParts);
