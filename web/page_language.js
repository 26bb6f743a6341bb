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
    shift: ['Shift: the tuning keys of the auxiliary values', 'Maiusc: i tasti di taratura dei valori ausiliari']
  };

  var language = 0;  // 0 English, 1 Italian

  // The text of `key` in the program's language.
  function text(key) {
    var t = TEXTS[key];
    return t ? t[language] : key;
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
