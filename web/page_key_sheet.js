// The key sheet (emcc --pre-js, after web/page_plot.js): every key of the
// program and what it does, in the program's language, in the panel's
// "Keys" section; built again when the language changes.
'use strict';

(function (vp) {
  var $ = vp.$;

  // [keys, English, Italian]
  var KEYS = [
    ['\u2190 \u2191 \u2192 \u2193', 'move the cursor (also the mouse with the left button, a tap)',
     'muove il cursore (anche il mouse col tasto sinistro, un tocco)'],
    ['F1 F2 F3 F4', 'Z grid, Y grid, reflection grid, constant-Q curves on/off',
     'griglia Z, griglia Y, griglia di riflessione, curve a Q costante s\u00ec/no'],
    ['F5', 'enter f0', 'imposta f0'],
    ['F6', 'select the next element and read its node', 'seleziona l\'elemento seguente e ne legge il nodo'],
    ['F7', 'tuning step 1 % \u2192 0.1 % \u2192 10 %', 'passo di taratura 1 % \u2192 0,1 % \u2192 10 %'],
    ['F8', 'add an element, or edit the selected one', 'aggiunge un elemento, o modifica quello selezionato'],
    ['F9', 'set the load at the cursor (also the right mouse button)',
     'pone il carico al cursore (anche il tasto destro del mouse)'],
    ['F10', 'MonteCarlo tolerance simulation', 'simulazione MonteCarlo delle tolleranze'],
    ['I', 'enter the load as \u0393, impedance, admittance or load file',
     'imposta il carico come \u0393, impedenza, ammettenza o file di carico'],
    ['A S D F G H J K', 'raise the value of element 1 \u2026 8', 'aumenta il valore dell\'elemento 1 \u2026 8'],
    ['Z X C V B N M ,', 'lower the value of element 1 \u2026 8', 'diminuisce il valore dell\'elemento 1 \u2026 8'],
    ['a s d f g h j k', 'raise the reactance (Z) or line impedance (T) of element 1 \u2026 8',
     'aumenta la reattanza (Z) o l\'impedenza di linea (T) dell\'elemento 1 \u2026 8'],
    ['z x c v b n m ;', 'lower the reactance (Z) or line impedance (T) of element 1 \u2026 8',
     'diminuisce la reattanza (Z) o l\'impedenza di linea (T) dell\'elemento 1 \u2026 8'],
    ['+ -', 'raise / lower f0', 'aumenta / diminuisce f0'],
    ['O', 'impedance readout mode', 'modo della lettura d\'impedenza'],
    ['P', 'reflection readout mode', 'modo della lettura di riflessione'],
    ['T', 'circle: centre, then radius', 'cerchio: centro, poi raggio'],
    ['t', 'erase the circle', 'cancella il cerchio'],
    ['Y', 'mark the cursor point', 'marca il punto del cursore'],
    ['^', 'marks on/off', 'marche s\u00ec/no'],
    ['#', 'automatic tuning', 'taratura automatica'],
    ['!', 'frequency sweep', 'scansione in frequenza'],
    ['ctrl-S', 'save the network as a net file N.vtr', 'salva la rete come file N.vtr'],
    ['ctrl-R', 'load a net file N.vtr', 'carica un file di rete N.vtr'],
    ['ctrl-P', 'points per arc', 'punti per arco'],
    ['ctrl-Z', 'undo the last change of the design', 'annulla l\'ultima modifica del progetto'],
    ['ctrl-Y', 'redo the change undone', 'ripete la modifica annullata'],
    ['Del', 'remove the selected element', 'toglie l\'elemento selezionato'],
    ['W', 'hardcopy of the screen (a print job in the file list)', 'stampa dello schermo (un lavoro nella lista dei file)'],
    ['$', 'complex-number calculator', 'calcolatrice dei numeri complessi'],
    ['=', 'schematic', 'schema'],
    ['U', 'parameters of the selected element', 'parametri dell\'elemento selezionato'],
    ['/', 'exclude the selected element from automatic tuning', 'esclude l\'elemento selezionato dalla taratura automatica'],
    ['?', 'help', 'aiuto'],
    ['r', 'new network (asks: Y)', 'nuova rete (chiede conferma: Y)'],
    ['q', 'quit (asks: Y)', 'esce (chiede conferma: Y)'],
    ['F12', 'picture of the screen into the file list', 'immagine dello schermo nella lista dei file'],
    ['Alt+Enter', 'full screen on/off', 'schermo intero s\u00ec/no']
  ];

  function show() {
    var body = $('key-sheet-body'), it = vp.page.language() === 'I' ? 2 : 1;
    body.textContent = '';
    KEYS.forEach(function (k) {
      var tr = document.createElement('tr'), th = document.createElement('th'), td = document.createElement('td');
      th.textContent = k[0];
      td.textContent = k[it];
      tr.appendChild(th);
      tr.appendChild(td);
      body.appendChild(tr);
    });
  }

  vp.setUpKeySheet = function () {
    show();
    vp.languageChanged.push(show);
  };
})(VtrPageParts);
