// How much of a route the page shows.
export const POINTS_DESSINES = 4000; // a long track is thinned to this, every inexact point kept
export const CONSTATS_LISTES = 200;  // the first points in question listed, the rest counted
export const TRIANGLES_MAX = 300;    // past this, the whole track is drawn as in question
