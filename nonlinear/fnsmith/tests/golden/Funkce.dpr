library Funkce;
  uses SysUtils, Dialogs, Controls, Math;
  type
    TFce=array of Double;
    TYmat=array of Double;
    TXmat=array of array of Double;
    TXindex=array of Integer;
    TParamsFunction = array of Double;

procedure SFunkce(Rad:Integer; Y:TYmat; X:TXmat; XIndex:TXIndex;
P:TParamsFunction; var S:Double; var NK:Boolean; var f:TFce);stdcall;

{ Za čarou napište program v Pascalu pro regresní funkci f[k]
  f[k] ...... hodnota regresní funkce v k-tém řádku dat, závisí na parametrech
              p[1], p[2], ... a na nezávisle proměnných x[1,k], x[2,k], ...
  S ......... součet čtverců odchylek f[k] od naměřených hodnot y[k]
  Xindex[k] . řádek zdrojové matice, ze kterého je k-tý řádek dat
              (řádky s chybějícími hodnotami se do číslování nepočítají)
  NK ........ nastavte na False, když funkci nelze vyhodnotit (předem je True)
  Rad ....... počet řádků dat, k = 1..Rad
        NÁPOVĚDU PŘED ULOŽENÍM VYMAŽTE !!!!
####################################################################}
  var
    k:Integer;
  begin
    S:=0;
    for k:=1 to Rad do
      begin
        f[k]:=p[1]+p[2]*exp(-p[3]*x[1,k]);
        S:=S+sqr(f[k]-y[k]);
      end;
  end;
exports 
SFunkce;
begin
end.
